/*
 * Checks the day count on which dates and times rest: whole days from 1899-12-30, with the time of
 * day as the fraction. Dates are encoded and decoded in both directions, and the validity checks
 * follow the Gregorian calendar for years 1 to 9999.
 */
#include "core/time/DateTime.h"

#include <gtest/gtest.h>

namespace {

struct DateCase {
    CivilDate date;
    double value;
};

void PrintTo(const DateCase& c, std::ostream* out)
{
    *out << c.value;
}

class DateEncoding : public testing::TestWithParam<DateCase> {};

TEST_P(DateEncoding, EncodesAndDecodesBothWays)
{
    // Whole days are exact in a double, so no tolerance is needed.
    EXPECT_EQ(datetime::encodeDate(GetParam().date), GetParam().value);
    EXPECT_EQ(datetime::decodeDate(GetParam().value), GetParam().date);
}

// 1900 was no leap year: 1 January is day 2, and 31 + 28 days later 1 March is day 61.
INSTANTIATE_TEST_SUITE_P(Calendar, DateEncoding,
                         testing::Values(DateCase{{1899, 12, 30}, 0}, DateCase{{1899, 12, 29}, -1},
                                         DateCase{{1900, 1, 1}, 2}, DateCase{{1900, 3, 1}, 61},
                                         DateCase{{2000, 2, 29}, 36585}, DateCase{{2017, 7, 18}, 42934},
                                         DateCase{{2027, 6, 7}, 46545}, DateCase{{1, 1, 1}, -693593},
                                         DateCase{{9999, 12, 31}, 2958465}));

TEST(DateTime, TimeOfDayIsTheFraction)
{
    EXPECT_EQ(datetime::encodeTime({12, 0, 0, 0}), 0.5);
    EXPECT_EQ(datetime::decodeTime(0.75), (TimeOfDay{18, 0, 0, 0}));
    // This fraction has no exact binary form, so decoding must round to the nearest millisecond;
    // cutting off could lose one.
    EXPECT_EQ(datetime::decodeTime(datetime::encodeTime({23, 59, 59, 999})), (TimeOfDay{23, 59, 59, 999}));
}

TEST(DateTime, BeforeTheEpochTheCountRunsStraightOn)
{
    // Day -1 plus a quarter is -0.75. Decoding must therefore round the day down, to -1, and take
    // the remaining 0.25 as the time; rounding towards zero would give the wrong day.
    const DateTime value = datetime::encodeDate({1899, 12, 29}) + datetime::encodeTime({6, 0, 0, 0});
    EXPECT_EQ(value, -0.75);
    // Six hours before the epoch and six hours after it are half a day apart.
    EXPECT_EQ(datetime::encodeTime({6, 0, 0, 0}) - value, 1.0);
    EXPECT_EQ(datetime::decodeDate(value), (CivilDate{1899, 12, 29}));
    EXPECT_EQ(datetime::decodeTime(value), (TimeOfDay{6, 0, 0, 0}));
}

TEST(DateTime, ValidityFollowsTheCalendar)
{
    EXPECT_TRUE(datetime::isValidDate({2024, 2, 29}));
    EXPECT_FALSE(datetime::isValidDate({2023, 2, 29}));
    // Divisible by 100 but not by 400.
    EXPECT_FALSE(datetime::isValidDate({1900, 2, 29}));
    EXPECT_FALSE(datetime::isValidDate({2023, 4, 31}));
    EXPECT_FALSE(datetime::isValidDate({0, 1, 1}));
    EXPECT_FALSE(datetime::isValidDate({10000, 1, 1}));
    EXPECT_FALSE(datetime::isValidTime({24, 0, 0, 0}));
    EXPECT_FALSE(datetime::isValidTime({0, 60, 0, 0}));
}

} // namespace
