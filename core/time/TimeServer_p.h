#pragma once

#include "core/time/SntpPacket.h"

#include <chrono>
#include <cstdint>
#include <span>
#include <stop_token>
#include <string>
#include <vector>

// The datagram each way, which differs between systems (TimeServer_unix.cpp, TimeServer_win.cpp).
namespace timeserver::internal {

// How often a wait for the answer looks at its stop token.
inline constexpr std::chrono::milliseconds stopSlice{100};

struct Exchange {
    enum class Outcome { Received, NotFound, NoAnswer, Failed, CalledOff };
    Outcome outcome = Outcome::Failed;
    std::vector<std::uint8_t> bytes;
    sntp::Moment sent;     // by the system clock, just before the question went
    sntp::Moment received; // just after the answer came
};

// Sends `question` to the first address of `host` that takes it and waits up to `limit` for one
// datagram from that address.
Exchange exchange(const std::string& host, std::uint16_t port, std::span<const std::uint8_t> question,
                  std::chrono::milliseconds limit, const std::stop_token& stop);

sntp::Moment systemNow();

} // namespace timeserver::internal
