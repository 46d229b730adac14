#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <span>
#include <string>

// The one packet each way of the simple network time protocol (RFC 4330): the question a board
// sends to the school's time server, and the reading of its answer, which comes from the network
// and is trusted in nothing it has not checked.
namespace sntp {

inline constexpr std::size_t packetSize = 48;
using Packet = std::array<std::uint8_t, packetSize>;
// To the microsecond: the offsets of two clocks set years apart, halved and added, stay far within
// range.
using Moment = std::chrono::sys_time<std::chrono::microseconds>;

// A client's question. Its transmit time is `nonce`, not the board's clock: the answer must send
// it back, which no answer to another question, and no forged one, does.
Packet request(std::uint64_t nonce);

// Why an answer is not taken.
enum class Refusal {
    None,
    TooShort,       // less than a whole packet
    NotFromServer,  // not a server's answer to a client
    WrongOrigin,    // not the answer to our question
    KissOfDeath,    // stratum 0: the server refuses to answer (its code says why)
    Unsynchronized, // its own clock is not set: alarm, or stratum above 15
    NoTime,         // no time in it
};

struct Reply {
    Refusal refusal = Refusal::None;
    int stratum = 0;
    std::string kissCode; // a kiss-of-death's four letters (RATE, DENY), printable ASCII only
    Moment received;      // when the server received the question
    Moment transmitted;   // when it sent the answer
};

Reply read(std::span<const std::uint8_t> bytes, std::uint64_t nonce);

// The server's clock minus ours, from when we asked and when its answer came, by our clock: the
// half of the round trip that the network took each way is taken as the same.
std::chrono::microseconds offset(Moment asked, const Reply& reply, Moment answered);

} // namespace sntp
