/*
 * Converts between calendar fields and a count of days with a fraction. Dates pass through whole
 * days counted from 1 January of year 1, shifted by `epochOffset`; times pass through milliseconds
 * of the day. The encoders do not check their input, so callers validate it first.
 */
#include "core/time/DateTime.h"

#include <cmath>
#include <cstdint>

namespace datetime {

namespace {

// Days from 1 January of year 1 (proleptic Gregorian) to 30 December 1899.
constexpr std::int64_t epochOffset = 693593;

// Each full year before `year` gives 365 days plus its leap day, if any; year 1 gives 0.
std::int64_t daysBeforeYear(int year)
{
    const std::int64_t y = year - 1;
    return y * 365 + y / 4 - y / 100 + y / 400;
}

} // namespace

bool isLeapYear(int year)
{
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int daysInMonth(int year, int month)
{
    static constexpr int lengths[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // `month` must be 1 to 12, as it indexes the table.
    return month == 2 && isLeapYear(year) ? 29 : lengths[month - 1];
}

bool isValidDate(const CivilDate& date)
{
    // The month is checked before `daysInMonth` uses it as an index.
    return date.year >= minYear && date.year <= maxYear && date.month >= 1 && date.month <= 12 && date.day >= 1 &&
        date.day <= daysInMonth(date.year, date.month);
}

bool isValidTime(const TimeOfDay& time)
{
    return time.hour >= 0 && time.hour < 24 && time.minute >= 0 && time.minute < 60 && time.second >= 0 &&
        time.second < 60 && time.millisecond >= 0 && time.millisecond < 1000;
}

DateTime encodeDate(const CivilDate& date)
{
    std::int64_t days = daysBeforeYear(date.year);
    for (int month = 1; month < date.month; ++month)
        days += daysInMonth(date.year, month);
    days += date.day - 1;
    // 30 December 1899 has 693593 days before it and so becomes 0.
    return static_cast<double>(days - epochOffset);
}

DateTime encodeTime(const TimeOfDay& time)
{
    const double milliseconds = ((time.hour * 60.0 + time.minute) * 60.0 + time.second) * 1000.0 + time.millisecond;
    return milliseconds / (secondsPerDay * 1000.0);
}

DateTime dateOf(DateTime value)
{
    // Floor, not truncation, keeps moments before the epoch right: -0.75 lies on day -1, and
    // `timeOf` gives 0.25, 06:00.
    return std::floor(value);
}

DateTime timeOf(DateTime value)
{
    return value - std::floor(value);
}

CivilDate decodeDate(DateTime value)
{
    std::int64_t days = static_cast<std::int64_t>(dateOf(value)) + epochOffset;
    CivilDate date;
    // An estimate from the 146097 days in 400 years. The two loops then correct it until the year
    // starts on or before `days` and the next one starts after it.
    date.year = static_cast<int>((days * 400) / 146097) + 1;
    while (date.year > 1 && daysBeforeYear(date.year) > days)
        --date.year;
    while (daysBeforeYear(date.year + 1) <= days)
        ++date.year;
    days -= daysBeforeYear(date.year);
    date.month = 1;
    // `days` is now counted from 0 within the year; taking off whole months leaves the day of the
    // month, less one.
    while (days >= daysInMonth(date.year, date.month)) {
        days -= daysInMonth(date.year, date.month);
        ++date.month;
    }
    date.day = static_cast<int>(days) + 1;
    return date;
}

TimeOfDay decodeTime(DateTime value)
{
    const double fraction = timeOf(value);
    // Rounding to the nearest millisecond absorbs the small errors of a binary fraction, which
    // cutting off would turn into a millisecond too few.
    auto milliseconds = static_cast<std::int64_t>(std::llround(fraction * secondsPerDay * 1000.0));
    // A fraction a hair below 1 must not round up into the next day.
    if (milliseconds >= 86400000)
        milliseconds = 86399999;
    TimeOfDay time;
    time.millisecond = static_cast<int>(milliseconds % 1000);
    time.second = static_cast<int>(milliseconds / 1000 % 60);
    time.minute = static_cast<int>(milliseconds / 60000 % 60);
    time.hour = static_cast<int>(milliseconds / 3600000);
    return time;
}

bool isPickable(DateTime value)
{
    // The time is dropped first, so that the last day counts up to its midnight.
    const DateTime day = dateOf(value);
    return day >= encodeDate(firstPickableDate) && day <= encodeDate(lastPickableDate);
}

} // namespace datetime
