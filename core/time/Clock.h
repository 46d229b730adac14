#pragma once

#include "core/time/DateTime.h"

#include <functional>

// The local wall-clock time, to the millisecond. Tests put a clock of their own in its place,
// so that they can set "now" exactly.
class Clock {
public:
    using Source = std::function<DateTime()>;

    static DateTime now();
    static void replace(Source replacement);
    static void useSystemClock();

private:
    // The system's own local time: this system's part (Clock_unix.cpp, Clock_win.cpp).
    static DateTime systemNow();
};
