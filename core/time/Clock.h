#pragma once

#include "core/time/DateTime.h"

#include <chrono>
#include <functional>

// The local wall-clock time, to the millisecond, that the countdown counts by: the system's, set
// right by the school's time server where the two differ. Tests put a clock of their own in its
// place, so that they can set "now" exactly.
class Clock {
public:
    using Source = std::function<DateTime()>;

    static DateTime now();
    static void replace(Source replacement);
    static void useSystemClock();

    // What is added to the system's time (or to the clock put in its place): the time server's
    // offset. Set on the window's thread, read on any.
    static void setCorrection(std::chrono::milliseconds correction);
    static std::chrono::milliseconds correction();

private:
    // The system's own local time: this system's part (Clock_unix.cpp, Clock_win.cpp).
    static DateTime systemNow();
};
