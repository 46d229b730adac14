#pragma once

#include "core/time/DateTime.h"

// The system's own local time (Clock_unix.cpp, Clock_win.cpp).
DateTime systemNow();
