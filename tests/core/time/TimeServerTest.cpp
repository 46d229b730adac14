/*
 * Checks how a time server's name is parsed and how ask puts the question to it over the network.
 * An SntpResponder plays the server with a chosen clock offset and manner, and serverOf turns its
 * name into the TimeServer under test. Between them the tests reach each way an ask can end here:
 * answered, refused, unanswered, called off or not found.
 */
#include "core/time/TimeServer.h"

#include "support/SntpResponder.h"

#include <gtest/gtest.h>

#include <thread>

namespace {

using namespace std::chrono_literals;

struct NameCase {
    const char* text;
    const char* host; // nullptr: no server
    std::uint16_t port;
};

void PrintTo(const NameCase& c, std::ostream* out)
{
    *out << '"' << c.text << '"';
}

class ServerNames : public testing::TestWithParam<NameCase> {};

TEST_P(ServerNames, AreAHostWithAnOptionalPort)
{
    const std::optional<TimeServer> server = TimeServer::parse(GetParam().text);
    // Asserted, because the server is dereferenced below whenever one was parsed.
    ASSERT_EQ(server.has_value(), GetParam().host != nullptr);
    if (!server)
        return;
    EXPECT_EQ(server->host(), GetParam().host);
    EXPECT_EQ(server->port(), GetParam().port);
}

// Without a port 123 is used. An IPv6 address needs brackets to carry a port, since its own colons
// could not be told from the one before the port; with several colons and no brackets the whole
// text is the host. Ports run from 1 to 65535, and spaces are dropped around the name but refused
// inside it.
INSTANTIATE_TEST_SUITE_P(
    Names, ServerNames,
    testing::Values(NameCase{"jiaowu-pc", "jiaowu-pc", 123}, NameCase{"192.168.1.10:123", "192.168.1.10", 123},
                    NameCase{" time.school.cn:1123 ", "time.school.cn", 1123},
                    NameCase{"[fe80::1]:124", "fe80::1", 124}, NameCase{"[fe80::1]", "fe80::1", 123},
                    NameCase{"fe80::1", "fe80::1", 123}, NameCase{"", nullptr, 0}, NameCase{"   ", nullptr, 0},
                    NameCase{"host:0", nullptr, 0}, NameCase{"host:65536", nullptr, 0}, NameCase{"host:", nullptr, 0},
                    NameCase{"host:12x", nullptr, 0}, NameCase{":123", nullptr, 0}, NameCase{"jiaowu pc", nullptr, 0},
                    NameCase{"[fe80::1", nullptr, 0}, NameCase{"[fe80::1]x", nullptr, 0},
                    NameCase{"\\\\server\\share", nullptr, 0}));

TimeServer serverOf(const SntpResponder& responder)
{
    return *TimeServer::parse(responder.name());
}

TEST(TimeServer, AnAnswerGivesTheServersClockMinusOurs)
{
    SntpResponder responder(300s);
    const TimeServer::Answer answer = serverOf(responder).ask(3s, {});
    ASSERT_EQ(answer.outcome, TimeServer::Answer::Outcome::Answered);
    // A second of slack either way allows for delays between the two ends; the sign shows that a
    // server ahead of us gives a positive offset.
    EXPECT_GT(answer.offset, 299s);
    EXPECT_LT(answer.offset, 301s);
    EXPECT_EQ(answer.reply.stratum, 2);
}

TEST(TimeServer, AnswersNotToBeBelievedAreRefused)
{
    const std::pair<SntpResponder::Manner, sntp::Refusal> cases[] = {
        {SntpResponder::Manner::WrongOrigin, sntp::Refusal::WrongOrigin},
        {SntpResponder::Manner::KissOfDeath, sntp::Refusal::KissOfDeath},
    };
    for (const auto& [manner, refusal] : cases) {
        SntpResponder responder(300s, manner);
        const TimeServer::Answer answer = serverOf(responder).ask(3s, {});
        EXPECT_EQ(answer.outcome, TimeServer::Answer::Outcome::Refused);
        // The outcome says that an answer came but was turned down, and the reply keeps the
        // reason.
        EXPECT_EQ(answer.reply.refusal, refusal);
    }
}

TEST(TimeServer, AServerThatIsSilentOrGoneGivesNoAnswer)
{
    SntpResponder silent(300s, SntpResponder::Manner::Silent);
    EXPECT_EQ(serverOf(silent).ask(300ms, {}).outcome, TimeServer::Answer::Outcome::NoAnswer);
    // The question did arrive, so it was the silence that led to no answer.
    EXPECT_EQ(silent.questions(), 1);
    SntpResponder gone(300s);
    // Taken while the responder still runs, so that the question goes to a port where nobody
    // listens any more.
    const TimeServer server = serverOf(gone);
    gone.stop();
    EXPECT_EQ(server.ask(300ms, {}).outcome, TimeServer::Answer::Outcome::NoAnswer);
}

// Were the stop token not heeded, the wait would run its minute out and end as no answer.
TEST(TimeServer, AWaitEndsWhenCalledOff)
{
    SntpResponder silent(300s, SntpResponder::Manner::Silent);
    std::stop_source stop;
    std::thread caller([&] {
        // Waits until the question has arrived, so the stop comes during the wait for an answer
        // and not before it.
        while (silent.questions() == 0)
            std::this_thread::sleep_for(10ms);
        stop.request_stop();
    });
    // An expectation and not an assertion: the test must go on to join, since destroying a
    // joinable thread ends the process.
    EXPECT_EQ(serverOf(silent).ask(60s, stop.get_token()).outcome, TimeServer::Answer::Outcome::CalledOff);
    caller.join();
}

TEST(TimeServer, ANameTheNetworkDoesNotKnowIsNotFound)
{
    // The top-level name invalid is reserved and never resolves, so the lookup itself has to fail.
    EXPECT_EQ(TimeServer::parse("no-such-board.invalid")->ask(300ms, {}).outcome,
              TimeServer::Answer::Outcome::NotFound);
}

} // namespace
