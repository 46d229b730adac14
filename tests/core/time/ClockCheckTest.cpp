/*
 * Checks when the computer's clock is held to be wrong and how that is put into words. doubt
 * weighs the present moment against the build day and, if given, the time of a shared file, and
 * its reason and lag are what warning turns into text. offsetText is tested on its own with signed
 * offsets.
 */
#include "core/time/ClockCheck.h"

#include <gtest/gtest.h>

namespace {

using namespace std::chrono_literals;
using std::chrono::sys_days;

// A fixed build day keeps the cases independent of when the program was really built.
const sys_days built{std::chrono::year(2027) / 1 / 4};

struct DoubtCase {
    const char* name;
    clockcheck::Moment now;
    std::optional<clockcheck::Moment> sharedFileTime;
    std::optional<clockcheck::Doubt::Reason> reason;
    std::chrono::seconds behind;
};

void PrintTo(const DoubtCase& c, std::ostream* out)
{
    *out << c.name;
}

class ClockDoubt : public testing::TestWithParam<DoubtCase> {};

TEST_P(ClockDoubt, DoubtsOnlyAClockThatIsWrongForCertain)
{
    const auto doubt = clockcheck::doubt(GetParam().now, built, GetParam().sharedFileTime);
    // Both must agree on whether there is a doubt before the reason is dereferenced below.
    ASSERT_EQ(doubt.has_value(), GetParam().reason.has_value());
    if (!doubt)
        return;
    EXPECT_EQ(doubt->reason, *GetParam().reason);
    EXPECT_EQ(doubt->behind, GetParam().behind);
}

using Reason = clockcheck::Doubt::Reason;
const clockcheck::Moment later = built + 48h;

// The limits are exact: midnight of the build day passes and one second earlier does not; 60
// seconds behind the file is tolerated and 61 is not. In aSecondBeforeTheBuild both reasons would
// apply, and the build day wins. A file older than the clock raises no doubt.
INSTANTIATE_TEST_SUITE_P(Clocks, ClockDoubt,
                         testing::Values(DoubtCase{"right", later, std::nullopt, std::nullopt, 0s},
                                         DoubtCase{"onTheBuildDay", built, std::nullopt, std::nullopt, 0s},
                                         DoubtCase{"flatBattery", sys_days{std::chrono::year(2013) / 1 / 1},
                                                   std::nullopt, Reason::BeforeBuild, 0s},
                                         DoubtCase{"aSecondBeforeTheBuild", built - 1s, later, Reason::BeforeBuild, 0s},
                                         DoubtCase{"afterAnOldFile", later, built, std::nullopt, 0s},
                                         DoubtCase{"aMinuteBehindTheFile", later, later + 60s, std::nullopt, 0s},
                                         DoubtCase{"moreThanAMinuteBehind", later, later + 61s,
                                                   Reason::BehindSharedFile, 61s},
                                         DoubtCase{"daysBehind", later, later + 72h, Reason::BehindSharedFile, 72h}),
                         [](const auto& test) { return std::string(test.param.name); });

TEST(ClockCheck, TheBuildDayIsADayOfThisProgramsTime)
{
    const sys_days day = clockcheck::buildDay();
    EXPECT_GE(day, sys_days{std::chrono::year(2026) / 1 / 1});
    // Today is rounded down to a whole day, so a program built and tested on the same day still
    // passes.
    EXPECT_LE(day, std::chrono::floor<std::chrono::days>(std::chrono::system_clock::now()));
}

TEST(ClockCheck, TheWarningNamesTheClockAndWhatToDo)
{
    const std::string early = clockcheck::warning({Reason::BeforeBuild, 0s}, 41275.5); // 2013-01-01 12:00
    EXPECT_NE(early.find("时钟"), std::string::npos);
    EXPECT_NE(early.find("2013-01-01"), std::string::npos);
    // 192 seconds are 3 minutes and 12 seconds, the lag looked for in the text below.
    const std::string behind = clockcheck::warning({Reason::BehindSharedFile, 192s}, 46391.0);
    EXPECT_NE(behind.find("本机慢 3 分 12 秒"), std::string::npos);
    EXPECT_NE(behind.find("时间服务器"), std::string::npos);
}

struct OffsetCase {
    // Positive when this computer is slow, negative when it is fast.
    std::chrono::seconds offset;
    const char* text;
};

class OffsetWords : public testing::TestWithParam<OffsetCase> {};

TEST_P(OffsetWords, SayWhetherTheBoardIsSlowOrFastAndByHowMuch)
{
    EXPECT_EQ(clockcheck::offsetText(GetParam().offset), GetParam().text);
}

// Leading units that are zero are left out, but zeros after the first unit written are kept, as
// 3600 seconds show. 90061 seconds are 86400 + 3600 + 60 + 1, one of each unit.
INSTANTIATE_TEST_SUITE_P(
    Offsets, OffsetWords,
    testing::Values(OffsetCase{192s, "本机慢 3 分 12 秒"}, OffsetCase{-2s, "本机快 2 秒"},
                    OffsetCase{3600s, "本机慢 1 小时 0 分 0 秒"}, OffsetCase{-90061s, "本机快 1 天 1 小时 1 分 1 秒"},
                    OffsetCase{std::chrono::seconds(441'849'600), "本机慢 5114 天 0 小时 0 分 0 秒"}));

} // namespace
