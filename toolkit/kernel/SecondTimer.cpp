#include "toolkit/kernel/SecondTimer.h"

#include "core/time/Clock.h"

#include <cmath>

SecondTimer::SecondTimer(QObject* parent) : QObject(parent)
{
    timer.setTimerType(Qt::PreciseTimer);
    connect(&timer, &QTimer::timeout, this, &SecondTimer::expire);
}

void SecondTimer::setEnabled(bool value)
{
    const bool changed = value != m_enabled;
    m_enabled = value;
    if (m_enabled)
        arm();
    else
        timer.stop();
    if (changed && onEnabledChanged)
        onEnabledChanged(m_enabled);
}

int SecondTimer::millisecondsUntilNextTick(DateTime now)
{
    // Rounded: 10:00:00.000 is held as a hair below it, and must not count as 999 ms into 9:59:59.
    const long long millisecondsOfDay = std::llround(datetime::timeOf(now) * datetime::secondsPerDay * 1000.0);
    return 1000 - static_cast<int>(millisecondsOfDay % 1000) + marginMilliseconds;
}

// Until the next whole second; at that expiry the timer goes on with a second between expiries.
void SecondTimer::arm()
{
    timer.start(millisecondsUntilNextTick(Clock::now()));
}

// A timer that runs on is not set again every second: on Windows each new one is a multimedia
// timer, and under Wine a thread started for it.
void SecondTimer::expire()
{
    if (!m_enabled)
        return;
    const int untilNext = millisecondsUntilNextTick(Clock::now());
    // A millisecond early still comes after the second, as a multimedia timer may.
    const bool justAfterTheSecond = untilNext < 1000 + marginMilliseconds && untilNext >= 1000 - lateMilliseconds;
    if (!justAfterTheSecond)
        arm();
    else if (timer.interval() != 1000)
        timer.start(1000);
    if (onTimer)
        onTimer();
}
