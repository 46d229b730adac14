#include "toolkit/system/ScreenKeeper.h"

#include <windows.h>

// The system keeps the request itself, for this thread.
struct ScreenKeeper::Hold {};

ScreenKeeper::ScreenKeeper()
{
    SetThreadExecutionState(ES_CONTINUOUS | ES_DISPLAY_REQUIRED | ES_SYSTEM_REQUIRED);
}

ScreenKeeper::~ScreenKeeper()
{
    SetThreadExecutionState(ES_CONTINUOUS);
}
