#include "core/time/Clock_p.h"

#include <windows.h>

DateTime systemNow()
{
    SYSTEMTIME local;
    GetLocalTime(&local);
    const CivilDate date{local.wYear, local.wMonth, local.wDay};
    const TimeOfDay time{local.wHour, local.wMinute, local.wSecond, local.wMilliseconds};
    return datetime::encodeDate(date) + datetime::encodeTime(time);
}
