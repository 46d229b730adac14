/*
 * Gives the current time as the chosen source's time plus a correction. Source and correction are
 * held apart, so replacing the clock keeps the correction.
 */
#include "core/time/Clock.h"

#include <atomic>
#include <utility>

namespace {

Clock::Source& source()
{
    static Clock::Source current;
    return current;
}

std::atomic<long long> correctionMilliseconds{0};

} // namespace

DateTime Clock::now()
{
    // An empty source means the system's clock. The correction becomes a fraction of a day:
    // 43200000 ms adds 0.5.
    const DateTime uncorrected = source() ? source()() : systemNow();
    return uncorrected +
        static_cast<double>(correctionMilliseconds.load(std::memory_order_relaxed)) /
        (datetime::secondsPerDay * 1000.0);
}

void Clock::replace(Source replacement)
{
    source() = std::move(replacement);
}

void Clock::useSystemClock()
{
    source() = nullptr;
}

void Clock::setCorrection(std::chrono::milliseconds correction)
{
    correctionMilliseconds.store(correction.count(), std::memory_order_relaxed);
}

std::chrono::milliseconds Clock::correction()
{
    return std::chrono::milliseconds(correctionMilliseconds.load(std::memory_order_relaxed));
}
