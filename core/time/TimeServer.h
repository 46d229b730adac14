#pragma once

#include "core/time/SntpPacket.h"

#include <chrono>
#include <cstdint>
#include <optional>
#include <stop_token>
#include <string>
#include <string_view>

// The school's time server, as its settings name it: a host name or address, with an optional
// port after a colon (jiaowu-pc, 192.168.1.10:123, [fe80::1]:123).
class TimeServer {
public:
    static constexpr std::uint16_t ntpPort = 123;

    // None for a name that cannot be one: empty, spaces or control characters in it, a port that
    // is not a number from 1 to 65535.
    static std::optional<TimeServer> parse(std::string_view text);

    const std::string& host() const { return m_host; }
    std::uint16_t port() const { return m_port; }

    struct Answer {
        enum class Outcome {
            Answered,
            NotFound,  // the name is not known on the network
            NoAnswer,  // nothing came back within the limit
            Refused,   // what came back is not an answer to take (reply.refusal)
            Failed,    // the system would not send (no network, no socket)
            CalledOff, // the stop token was set
        };
        Outcome outcome = Outcome::Failed;
        sntp::Reply reply;
        std::chrono::microseconds offset{}; // the server's clock minus the system's, when answered
    };

    // One question and its answer, waiting no longer than `limit`, and returning within a tenth of
    // a second of `stop`. The system clock (UTC) is compared, never set.
    Answer ask(std::chrono::milliseconds limit, const std::stop_token& stop) const;

private:
    TimeServer(std::string host, std::uint16_t port) : m_host(std::move(host)), m_port(port) {}

    std::string m_host;
    std::uint16_t m_port;
};
