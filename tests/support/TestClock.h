#pragma once

#include "core/time/Clock.h"
#include "core/time/DateTime.h"

// Puts a clock that tests set by hand in place of the system clock, for as long as it lives.
class TestClock {
public:
    explicit TestClock(DateTime start) : current(start)
    {
        Clock::replace([this] { return current; });
    }
    ~TestClock() { Clock::useSystemClock(); }
    TestClock(const TestClock&) = delete;
    TestClock& operator=(const TestClock&) = delete;

    void set(DateTime now) { current = now; }
    void advanceSeconds(double seconds) { current += seconds / datetime::secondsPerDay; }
    DateTime now() const { return current; }

private:
    DateTime current;
};

inline DateTime moment(int year, int month, int day, int hour = 0, int minute = 0, int second = 0, int millisecond = 0)
{
    return datetime::encodeDate({year, month, day}) + datetime::encodeTime({hour, minute, second, millisecond});
}
