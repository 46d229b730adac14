// Any datagram, as the network or a forger may send it to the board's question: the reader takes
// only a whole server's answer with a sane stratum, and its times are within the protocol's range.
#include "core/time/SntpPacket.h"

#include <cstdint>
#include <cstdlib>
#include <vector>

namespace {

// The nonce the datagram's own origin field holds, so that the checks after it are reached too.
std::uint64_t originIn(const std::vector<std::uint8_t>& datagram)
{
    std::uint64_t origin = 0;
    for (std::size_t i = 24; i < 32 && i < datagram.size(); ++i)
        origin = (origin << 8) | datagram[i];
    return origin;
}

void check(const std::vector<std::uint8_t>& datagram, std::uint64_t nonce)
{
    const sntp::Reply reply = sntp::read(datagram, nonce);
    if (reply.refusal != sntp::Refusal::None)
        return;
    using std::chrono::seconds;
    const sntp::Moment earliest{seconds(-2'208'988'800 + 0x8000'0000LL)};
    const sntp::Moment latest{seconds(-2'208'988'800 + 0x1'8000'0000LL)};
    const bool inRange = reply.received >= earliest && reply.received < latest && reply.transmitted >= earliest &&
        reply.transmitted < latest;
    if (datagram.size() < sntp::packetSize || reply.stratum < 1 || reply.stratum > 15 || !inRange)
        std::abort();
    // A board's clock anywhere from 1970 to 2200 against it.
    const sntp::Moment asked{seconds(datagram[2]) * 30'000'000};
    sntp::offset(asked, reply, asked + seconds(1));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // A copy of exactly the datagram's bytes, so that AddressSanitizer sees any read past its end.
    const std::vector<std::uint8_t> datagram(data, data + size);
    check(datagram, originIn(datagram));
    check(datagram, 0x0123'4567'89ab'cdefULL);
    return 0;
}
