/*
 * Builds the moment from Windows' local time, whose separate fields are encoded as a day and a
 * fraction and added.
 */
#include "core/time/Clock.h"

#include <windows.h>

DateTime Clock::systemNow()
{
    SYSTEMTIME local;
    GetLocalTime(&local);
    const CivilDate date{local.wYear, local.wMonth, local.wDay};
    const TimeOfDay time{local.wHour, local.wMinute, local.wSecond, local.wMilliseconds};
    return datetime::encodeDate(date) + datetime::encodeTime(time);
}
