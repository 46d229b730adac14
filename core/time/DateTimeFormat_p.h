#pragma once

#include "core/time/DateTimeFormat.h"

// The user's forms (DateTimeFormat_unix.cpp, DateTimeFormat_win.cpp).
DateTimeForms userForms();
