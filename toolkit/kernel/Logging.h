#pragma once

#include <QLoggingCategory>

// Where the program goes on without something it tried to have (a lock, a picture, the screen kept
// on), it says so once in this category: one line naming what failed and why. Qt writes it to
// standard error, on Windows to the debugger's output.
Q_DECLARE_LOGGING_CATEGORY(lcCountdown)
