#include "core/Clock.h"

#include <utility>

#ifdef _WIN32
#include <windows.h>
#else
#include <sys/time.h>
#include <ctime>
#endif

namespace {

Clock::Source& source()
{
    static Clock::Source current;
    return current;
}

DateTime systemNow();

} // namespace

DateTime Clock::now()
{
    return source() ? source()() : systemNow();
}

void Clock::replace(Source replacement)
{
    source() = std::move(replacement);
}

void Clock::useSystemClock()
{
    source() = nullptr;
}

namespace {

DateTime systemNow()
{
#ifdef _WIN32
    SYSTEMTIME local;
    GetLocalTime(&local);
    const CivilDate date{local.wYear, local.wMonth, local.wDay};
    const TimeOfDay time{local.wHour, local.wMinute, local.wSecond, local.wMilliseconds};
#else
    timeval since;
    gettimeofday(&since, nullptr);
    std::tm local{};
    localtime_r(&since.tv_sec, &local);
    const CivilDate date{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
    // A leap second (tm_sec 60) is shown as the last millisecond of its minute.
    const TimeOfDay time = local.tm_sec > 59
        ? TimeOfDay{local.tm_hour, local.tm_min, 59, 999}
        : TimeOfDay{local.tm_hour, local.tm_min, local.tm_sec, static_cast<int>(since.tv_usec / 1000)};
#endif
    return datetime::encodeDate(date) + datetime::encodeTime(time);
}

} // namespace
