/*
 * Writes a time question and reads the answer to it. The same nonce goes into request and later
 * into read, which checks the answer before it turns the server's two times into moments. offset
 * is for a reply whose refusal is None, since the others carry no times.
 */
#include "core/time/SntpPacket.h"

namespace sntp {

namespace {

constexpr int version = 4;
constexpr int clientMode = 3;
constexpr int serverMode = 4;
constexpr int alarm = 3;
constexpr int highestStratum = 15;
constexpr std::size_t referenceAt = 12;
constexpr std::size_t originAt = 24;
constexpr std::size_t receiveAt = 32;
constexpr std::size_t transmitAt = 40;

// From the protocol's epoch, 1900, to the system clock's, 1970.
constexpr std::int64_t secondsFrom1900To1970 = 2'208'988'800;
constexpr std::int64_t secondsPerEra = std::int64_t{1} << 32;

std::uint64_t bigEndianAt(std::span<const std::uint8_t> bytes, std::size_t at, std::size_t count)
{
    std::uint64_t value = 0;
    for (std::size_t i = 0; i < count; ++i)
        value = (value << 8) | bytes[at + i];
    return value;
}

// The seconds wrap in 2036: a count with its top bit clear is taken as after that (RFC 4330,
// section 3), so that the reading holds from 1968 to 2104.
Moment momentOf(std::uint64_t timestamp)
{
    const auto seconds = static_cast<std::int64_t>(timestamp >> 32);
    const auto fraction = static_cast<std::int64_t>(timestamp & 0xffff'ffffU);
    // Top bit set: 0x80000000 seconds gives 2147483648 - 2208988800 = -61505152, in January 1968.
    // Top bit clear: 0 gives 4294967296 - 2208988800 = 2085978496, in February 2036.
    const std::int64_t era = (seconds & 0x8000'0000) != 0 ? 0 : secondsPerEra;
    const std::int64_t sinceUnix = seconds + era - secondsFrom1900To1970;
    // The fraction counts in 2^32nds of a second: 0x80000000 becomes 500000 microseconds.
    return Moment(std::chrono::seconds(sinceUnix) + std::chrono::microseconds((fraction * 1'000'000) >> 32));
}

std::string kissCodeIn(std::span<const std::uint8_t> bytes)
{
    std::string code;
    for (std::size_t i = referenceAt; i < referenceAt + 4; ++i) {
        const std::uint8_t letter = bytes[i];
        if (letter < 0x20 || letter > 0x7e)
            break;
        code += static_cast<char>(letter);
    }
    return code;
}

// Reads at fixed places without looking at the size, so the caller must have seen a whole packet.
// The order counts: the nonce is compared before the stratum, so a kiss of death is taken only as
// an answer to our own question, and stratum 0 comes before the alarm, so a refusing server is not
// reported as unsynchronized.
Refusal refusalOf(std::span<const std::uint8_t> bytes, std::uint64_t nonce)
{
    const int leap = bytes[0] >> 6;
    const int answerVersion = (bytes[0] >> 3) & 7;
    const int mode = bytes[0] & 7;
    const int stratum = bytes[1];
    if (mode != serverMode || answerVersion < 1)
        return Refusal::NotFromServer;
    if (bigEndianAt(bytes, originAt, 8) != nonce)
        return Refusal::WrongOrigin;
    if (stratum == 0)
        return Refusal::KissOfDeath;
    if (leap == alarm || stratum > highestStratum)
        return Refusal::Unsynchronized;
    if (bigEndianAt(bytes, receiveAt, 8) == 0 || bigEndianAt(bytes, transmitAt, 8) == 0)
        return Refusal::NoTime;
    return Refusal::None;
}

} // namespace

Packet request(std::uint64_t nonce)
{
    Packet packet{};
    packet[0] = static_cast<std::uint8_t>((version << 3) | clientMode);
    // The highest byte goes first, the order in which bigEndianAt reads the echo.
    for (std::size_t i = 0; i < 8; ++i)
        packet[transmitAt + i] = static_cast<std::uint8_t>(nonce >> (56 - 8 * i));
    return packet;
}

Reply read(std::span<const std::uint8_t> bytes, std::uint64_t nonce)
{
    Reply reply;
    if (bytes.size() < packetSize) {
        reply.refusal = Refusal::TooShort;
        return reply;
    }
    reply.refusal = refusalOf(bytes, nonce);
    reply.stratum = bytes[1];
    if (reply.refusal == Refusal::KissOfDeath)
        reply.kissCode = kissCodeIn(bytes);
    if (reply.refusal != Refusal::None)
        return reply;
    reply.received = momentOf(bigEndianAt(bytes, receiveAt, 8));
    reply.transmitted = momentOf(bigEndianAt(bytes, transmitAt, 8));
    return reply;
}

std::chrono::microseconds offset(Moment asked, const Reply& reply, Moment answered)
{
    // With the server 1000 ms ahead and 10 ms each way, asked 0, received 1010, transmitted 1012
    // and answered 22 give 505 + 495 = 1000.
    return (reply.received - asked) / 2 + (reply.transmitted - answered) / 2;
}

} // namespace sntp
