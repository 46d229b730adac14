/*
 * Checks the SNTP messages without any network: the question sent, the judgement of an answer, and
 * the clock offset worked out from it. answer builds a valid 48-byte reply, and the refusal cases
 * each change it in one way before read sees it. The nonce ties the two together, since the
 * question sends it as its transmit time and a server must return it as the origin.
 */
#include "core/time/SntpPacket.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

using namespace std::chrono_literals;

// Its eight bytes all differ, so a wrong byte order would show.
constexpr std::uint64_t nonce = 0x0123'4567'89ab'cdefULL;

// 2027-01-04 09:00:00 UTC, as the protocol counts it from 1900.
constexpr std::uint64_t secondsIn2027 = 1'799'053'200ULL + 2'208'988'800ULL;
const sntp::Moment moment2027{std::chrono::seconds(1'799'053'200)};

// Writes the value in network order, highest byte first: the shift is 56 for the first byte and 0
// for the last.
void put(std::vector<std::uint8_t>& packet, std::size_t at, std::uint64_t value)
{
    for (std::size_t i = 0; i < 8; ++i)
        packet[at + i] = static_cast<std::uint8_t>(value >> (56 - 8 * i));
}

// A stratum 2 server's answer to our question, received and sent at `seconds`.
std::vector<std::uint8_t> answer(std::uint64_t seconds = secondsIn2027)
{
    std::vector<std::uint8_t> packet(sntp::packetSize);
    // The first byte holds the leap indicator in its top two bits, then three bits of version and
    // three of mode: here no warning, version 4, mode 4 for a server.
    packet[0] = (4 << 3) | 4;
    packet[1] = 2;
    put(packet, 24, nonce);
    // A timestamp has whole seconds in its upper 32 bits and the fraction in the lower 32. The bit
    // 0x80000000 is half a second, so the answer leaves 500 ms after the question arrived.
    put(packet, 32, seconds << 32);
    put(packet, 40, (seconds << 32) | 0x8000'0000U);
    return packet;
}

struct RefusalCase {
    const char* name;
    // Changes a valid answer in place; it may also resize it.
    std::function<void(std::vector<std::uint8_t>&)> spoil;
    sntp::Refusal refusal;
};

void PrintTo(const RefusalCase& c, std::ostream* out)
{
    *out << c.name;
}

class AnswerReading : public testing::TestWithParam<RefusalCase> {};

TEST_P(AnswerReading, TakesOnlyASaneAnswerToOurQuestion)
{
    std::vector<std::uint8_t> packet = answer();
    GetParam().spoil(packet);
    EXPECT_EQ(sntp::read(packet, nonce).refusal, GetParam().refusal);
}

// The cases marked None show what is tolerated: version 3 and extra bytes after the first 48. Byte
// 31 is the last of the returned nonce, so flipping one bit there is enough for a refusal. Stratum
// 0 is a kiss of death, strata from 16 up mean no synchronised time, and 0xc0 sets both leap bits,
// the alarm.
INSTANTIATE_TEST_SUITE_P(
    Answers, AnswerReading,
    testing::Values(RefusalCase{"right", [](auto&) {}, sntp::Refusal::None},
                    RefusalCase{"version3", [](auto& p) { p[0] = (3 << 3) | 4; }, sntp::Refusal::None},
                    RefusalCase{"longerWithAKey", [](auto& p) { p.resize(68); }, sntp::Refusal::None},
                    RefusalCase{"short", [](auto& p) { p.resize(47); }, sntp::Refusal::TooShort},
                    RefusalCase{"empty", [](auto& p) { p.clear(); }, sntp::Refusal::TooShort},
                    RefusalCase{"clientMode", [](auto& p) { p[0] = (4 << 3) | 3; }, sntp::Refusal::NotFromServer},
                    RefusalCase{"broadcast", [](auto& p) { p[0] = (4 << 3) | 5; }, sntp::Refusal::NotFromServer},
                    RefusalCase{"versionZero", [](auto& p) { p[0] = 4; }, sntp::Refusal::NotFromServer},
                    RefusalCase{"otherOrigin", [](auto& p) { p[31] ^= 1; }, sntp::Refusal::WrongOrigin},
                    RefusalCase{"noOrigin", [](auto& p) { put(p, 24, 0); }, sntp::Refusal::WrongOrigin},
                    RefusalCase{"kissOfDeath", [](auto& p) { p[1] = 0; }, sntp::Refusal::KissOfDeath},
                    RefusalCase{"stratum16", [](auto& p) { p[1] = 16; }, sntp::Refusal::Unsynchronized},
                    RefusalCase{"stratum255", [](auto& p) { p[1] = 255; }, sntp::Refusal::Unsynchronized},
                    RefusalCase{"alarm", [](auto& p) { p[0] |= 0xc0; }, sntp::Refusal::Unsynchronized},
                    RefusalCase{"noTransmitTime", [](auto& p) { put(p, 40, 0); }, sntp::Refusal::NoTime},
                    RefusalCase{"noReceiveTime", [](auto& p) { put(p, 32, 0); }, sntp::Refusal::NoTime}),
    [](const auto& test) { return std::string(test.param.name); });

TEST(SntpPacket, AQuestionCarriesTheNonceAsItsTransmitTime)
{
    const sntp::Packet question = sntp::request(nonce);
    EXPECT_EQ(question[0], (4 << 3) | 3);
    EXPECT_EQ(question[40], 0x01);
    EXPECT_EQ(question[47], 0xef);
    // Apart from the first byte, everything before the transmit time is zero, so the question
    // gives away nothing about this computer's clock.
    for (std::size_t i = 1; i < 40; ++i)
        EXPECT_EQ(question[i], 0) << i;
}

TEST(SntpPacket, AKissOfDeathSaysItsCodeInPrintableLettersOnly)
{
    std::vector<std::uint8_t> packet = answer();
    packet[1] = 0;
    // With stratum 0, bytes 12 to 15 carry a four-letter code in place of the reference.
    packet[12] = 'R';
    packet[13] = 'A';
    packet[14] = 'T';
    packet[15] = 'E';
    EXPECT_EQ(sntp::read(packet, nonce).kissCode, "RATE");
    packet[14] = '<';
    packet[15] = 0x07;
    // The control character 0x07 is dropped, while < is printable and stays.
    EXPECT_EQ(sntp::read(packet, nonce).kissCode, "RA<");
}

struct EraCase {
    std::uint64_t seconds;
    sntp::Moment moment;
};

class EraReading : public testing::TestWithParam<EraCase> {};

// A count with its top bit set is taken from 1900 and one without it from 2036, when the 32 bits
// wrap. So 0x80000000 falls in 1968, and 1 is read as 2^32 + 1 seconds after 1900.
TEST_P(EraReading, ReadsTheTimesFrom1968To2104)
{
    const sntp::Reply reply = sntp::read(answer(GetParam().seconds), nonce);
    ASSERT_EQ(reply.refusal, sntp::Refusal::None);
    EXPECT_EQ(reply.received, GetParam().moment);
    EXPECT_EQ(reply.transmitted, GetParam().moment + 500ms);
}

INSTANTIATE_TEST_SUITE_P(
    Eras, EraReading,
    testing::Values(EraCase{secondsIn2027, moment2027},
                    // The last second before the count wraps, on 2036-02-07, and the first after it.
                    EraCase{0xffff'ffffULL, sntp::Moment(std::chrono::seconds(2'085'978'495))},
                    EraCase{1, sntp::Moment(std::chrono::seconds(2'085'978'497))},
                    EraCase{0x8000'0000ULL, sntp::Moment(std::chrono::seconds(-2'208'988'800 + 0x8000'0000LL))}));

TEST(SntpPacket, TheOffsetTakesTheNetworkAsTheSameEachWay)
{
    sntp::Reply reply;
    reply.received = moment2027 + 300s + 10ms;
    reply.transmitted = reply.received + 1ms;
    // The server is 300 s + 10 ms ahead by the first leg and 300 s - 10 ms by the second; their
    // mean is 300 s. Of the 21 ms round trip 1 ms passed at the server, leaving 10 ms each way.
    EXPECT_EQ(sntp::offset(moment2027, reply, moment2027 + 21ms), 300s);
    // A server behind the board, years apart.
    reply.received = moment2027 - std::chrono::hours(24 * 365 * 100);
    reply.transmitted = reply.received;
    EXPECT_EQ(sntp::offset(moment2027, reply, moment2027), -std::chrono::hours(24 * 365 * 100));
}

} // namespace
