#include "core/time/Clock.h"

#include <utility>

namespace {

Clock::Source& source()
{
    static Clock::Source current;
    return current;
}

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
