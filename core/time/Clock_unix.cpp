#include "core/time/Clock.h"

#include <sys/time.h>
#include <ctime>

DateTime Clock::systemNow()
{
    timeval since;
    gettimeofday(&since, nullptr);
    std::tm local{};
    localtime_r(&since.tv_sec, &local);
    const CivilDate date{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
    // A leap second (tm_sec 60) is shown as the last millisecond of its minute.
    const TimeOfDay time = local.tm_sec > 59
        ? TimeOfDay{local.tm_hour, local.tm_min, 59, 999}
        : TimeOfDay{local.tm_hour, local.tm_min, local.tm_sec, static_cast<int>(since.tv_usec / 1000)};
    return datetime::encodeDate(date) + datetime::encodeTime(time);
}
