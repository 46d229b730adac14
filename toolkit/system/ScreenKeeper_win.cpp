/*
 * Asks Windows at construction to keep the display and the system awake, and withdraws that at
 * destruction, which must happen on the same thread.
 */
#include "toolkit/system/ScreenKeeper.h"

#include "toolkit/kernel/Logging.h"

#include <windows.h>

// The system keeps the request itself, for this thread.
struct ScreenKeeper::Hold {};

ScreenKeeper::ScreenKeeper(const QString&)
{
    if (!SetThreadExecutionState(ES_CONTINUOUS | ES_DISPLAY_REQUIRED | ES_SYSTEM_REQUIRED))
        qCWarning(lcCountdown, "The display could not be kept on (SetThreadExecutionState refused): it may blank");
}

ScreenKeeper::~ScreenKeeper()
{
    // ES_CONTINUOUS alone clears the display and system requests made before.
    SetThreadExecutionState(ES_CONTINUOUS);
}
