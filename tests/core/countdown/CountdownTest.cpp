/*
 * Checks the path from two end texts to the countdown shown: the texts become a moment, its
 * distance from now is taken in 64-bit seconds, narrowed to 32 bits, and then turned into text and
 * an end decision. A TestClock sets the time, so that edges can be hit exactly. The last test
 * covers the reader that turns changing pairs of texts into moments.
 */
#include "core/text/ConvertError.h"
#include "core/countdown/Countdown.h"
#include "core/countdown/EndMomentReader.h"
#include "support/TestClock.h"

#include <gtest/gtest.h>

namespace {

const char* const endDate = "2027/6/7";
const char* const endTime = "9:00:00";
// The same moment as the two texts above; the three must be changed together.
const DateTime end = moment(2027, 6, 7, 9);

struct TickCase {
    double secondsAhead;
    const char* text;
    bool ended;
};

void PrintTo(const TickCase& c, std::ostream* out)
{
    *out << c.secondsAhead;
}

class CountdownTick : public testing::TestWithParam<TickCase> {};

TEST_P(CountdownTick, GivesTextAndEndDecision)
{
    const auto& [secondsAhead, text, ended] = GetParam();
    // A DateTime counts days, so the seconds are divided by the length of a day. Fractions of a
    // day hold most seconds inexactly, and the half seconds in the cases keep rounding away from a
    // whole second.
    TestClock clock(end - secondsAhead / datetime::secondsPerDay);
    const std::int32_t seconds = countdown::narrow(
        countdown::distanceInSeconds(countdown::endMoment(endDate, endTime), clock.now()));
    EXPECT_EQ(countdown::countdownText(seconds), text);
    EXPECT_EQ(countdown::hasEnded(seconds, end), ended);
}

// Fractions are cut toward zero: 0.5 becomes 0 and has ended already, and -10.5 shows as 10
// without its sign. The last case is the largest 32-bit value: 24855 days take 2147472000 seconds,
// and the 11647 left are 3 hours, 14 minutes and 7 seconds.
INSTANTIATE_TEST_SUITE_P(EdgeCases, CountdownTick,
                         testing::Values(TickCase{86400 + 3600 + 60 + 1.5, "01天01小时01分01秒", false},
                                         TickCase{59.9, "00天00小时00分59秒", false},
                                         TickCase{60.5, "00天00小时01分00秒", false},
                                         TickCase{0.5, "00天00小时00分00秒", true},
                                         TickCase{0, "00天00小时00分00秒", true},
                                         TickCase{-10.5, "00天00小时00分10秒", true},
                                         TickCase{100 * 86400 + 0.5, "100天00小时00分00秒", false},
                                         TickCase{2147483647.5, "24855天03小时14分07秒", false}));

TEST(Countdown, SplitsIntoFields)
{
    const countdown::Fields fields = countdown::split(1 * 86400 + 2 * 3600 + 3 * 60 + 4);
    EXPECT_EQ(fields.days, 1);
    EXPECT_EQ(fields.hours, 2);
    EXPECT_EQ(fields.minutes, 3);
    EXPECT_EQ(fields.seconds, 4);
    EXPECT_EQ(countdown::countdownText(1 * 86400 + 2 * 3600 + 3 * 60 + 4), "01天02小时03分04秒");
    EXPECT_EQ(countdown::fieldText(0), "00");
    EXPECT_EQ(countdown::fieldText(10), "10");
    EXPECT_EQ(countdown::fieldText(100), "100");
}

// 24856 days are 2147558400 seconds, past the 32-bit maximum of 2147483647. The distance itself
// must still come out whole; only narrowing throws.
TEST(Countdown, DistanceOfSixtyEightYearsFailsWhenNarrowedNotBefore)
{
    const DateTime now = end - 24856.0;
    const std::int64_t distance = countdown::distanceInSeconds(end, now);
    EXPECT_EQ(distance, 24856LL * 86400);
    try {
        countdown::narrow(distance);
        FAIL() << "narrowed " << distance;
    } catch (const ConvertError& error) {
        EXPECT_STREQ(error.what(), "'2147558400' is not a valid integer value");
    }
}

// Absent settings read as their key names, so these are the texts that arrive when no end is set.
TEST(Countdown, KeyNamesAreNoEndMoment)
{
    try {
        countdown::endMoment("shijian_1end", "shijian_2end");
        FAIL();
    } catch (const ConvertError& error) {
        EXPECT_STREQ(error.what(), "'shijian_1end shijian_2end' is not a valid date and time");
    }
    EXPECT_THROW(countdown::endMoment("", ""), ConvertError);
}

TEST(Countdown, OneSidedEndTexts)
{
    EXPECT_EQ(countdown::endMoment(endDate, ""), moment(2027, 6, 7));
    // A time without a date falls on day zero, 30 December 1899. From 2026 that lies some four
    // billion seconds back, too far for 32 bits.
    const DateTime timeAlone = countdown::endMoment("", endTime);
    EXPECT_EQ(timeAlone, moment(1899, 12, 30, 9));
    EXPECT_THROW(countdown::narrow(countdown::distanceInSeconds(timeAlone, moment(2026, 12, 15))), ConvertError);
}

TEST(Countdown, EndTestReadsTheClockAgain)
{
    TestClock clock(end);
    // Equal is not ended; a millisecond later it is.
    EXPECT_FALSE(countdown::hasEnded(5, end));
    clock.advanceSeconds(0.001);
    EXPECT_TRUE(countdown::hasEnded(5, end));
    // Zero seconds count as ended even though this end is a day ahead of the clock.
    EXPECT_TRUE(countdown::hasEnded(0, end + 1));
}

TEST(EndMomentReader, ReadsEachPairOfTextsAnew)
{
    EndMomentReader reader;
    EXPECT_EQ(reader.read(endDate, endTime), end);
    // First the time alone changes, then the date alone, so an answer kept after either change
    // would show.
    EXPECT_EQ(reader.read(endDate, "10:00:00"), moment(2027, 6, 7, 10));
    EXPECT_EQ(reader.read("2027/6/8", "10:00:00"), moment(2027, 6, 8, 10));
    // Texts that cannot be read throw each time, and never leave the last moment behind.
    EXPECT_THROW(reader.read("shijian_1end", "10:00:00"), ConvertError);
    EXPECT_THROW(reader.read("shijian_1end", "10:00:00"), ConvertError);
    EXPECT_EQ(reader.read("2027/6/8", "10:00:00"), moment(2027, 6, 8, 10));
}

} // namespace
