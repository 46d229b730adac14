// A school's time server on the loopback address for the bench's board: prints its name as the
// settings write it, then answers until it is killed.
#include "support/SntpResponder.h"

#include <chrono>
#include <cstdio>
#include <thread>

int main()
{
    const SntpResponder server(std::chrono::seconds(300));
    std::printf("%s\n", server.name().c_str());
    std::fflush(stdout);
    for (;;)
        std::this_thread::sleep_for(std::chrono::hours(1));
}
