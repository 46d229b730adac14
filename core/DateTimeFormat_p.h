#pragma once

#include "core/DateTimeFormat.h"

// The user's forms (DateTimeFormat_unix.cpp, DateTimeFormat_win.cpp).
DateTimeForms userForms();
