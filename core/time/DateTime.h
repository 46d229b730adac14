#pragma once

// A moment as days since 30 December 1899, 00:00 local time; the fraction is the time of day.
// The count runs straight on before that day too (-0.75 is 29 December 1899, 06:00), so that the
// difference of two moments is always the time between them.
using DateTime = double;

struct CivilDate {
    int year = 1899;
    int month = 12;
    int day = 30;
    bool operator==(const CivilDate&) const = default;
};

struct TimeOfDay {
    int hour = 0;
    int minute = 0;
    int second = 0;
    int millisecond = 0;
    bool operator==(const TimeOfDay&) const = default;
};

namespace datetime {

constexpr int minYear = 1;
constexpr int maxYear = 9999;
constexpr double secondsPerDay = 86400.0;

bool isLeapYear(int year);
int daysInMonth(int year, int month);
bool isValidDate(const CivilDate& date);
bool isValidTime(const TimeOfDay& time);

// Both expect valid values (see the checks above).
DateTime encodeDate(const CivilDate& date);
DateTime encodeTime(const TimeOfDay& time);

// The day (a whole number) and the time of day (0 to below 1) of a moment.
DateTime dateOf(DateTime value);
DateTime timeOf(DateTime value);

CivilDate decodeDate(DateTime value);
TimeOfDay decodeTime(DateTime value);

// The days a date picker offers, as Windows' does: from the first day of its file times on.
constexpr CivilDate firstPickableDate{1601, 1, 1};
constexpr CivilDate lastPickableDate{maxYear, 12, 31};
// Whether the moment's day lies in that range.
bool isPickable(DateTime value);

} // namespace datetime
