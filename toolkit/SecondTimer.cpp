/*
 * Calls a handler once a second, just after the clock's second changes. The timer is single-shot
 * and set anew from the clock at each tick, so delays do not add up.
 */
#include "toolkit/SecondTimer.h"

#include "core/Clock.h"
#include "toolkit/Application.h"

#include <cmath>

SecondTimer::SecondTimer(QObject* parent) : QObject(parent)
{
    timer.setSingleShot(true);
    timer.setTimerType(Qt::PreciseTimer);
    connect(&timer, &QTimer::timeout, this, &SecondTimer::expire);
}

void SecondTimer::setEnabled(bool value)
{
    m_enabled = value;
    if (m_enabled)
        arm();
    else
        timer.stop();
}

int SecondTimer::millisecondsUntilNextTick(DateTime now)
{
    // Rounded: 10:00:00.000 is held as a hair below it, and must not count as 999 ms into 9:59:59.
    const long long millisecondsOfDay = std::llround(datetime::timeOf(now) * datetime::secondsPerDay * 1000.0);
    // At 250 ms into a second this is 750 plus the margin.
    return 1000 - static_cast<int>(millisecondsOfDay % 1000) + marginMilliseconds;
}

void SecondTimer::arm()
{
    timer.start(millisecondsUntilNextTick(Clock::now()));
}

void SecondTimer::expire()
{
    if (!m_enabled)
        return;
    // Armed before the handler runs, so that a handler calling setEnabled(false) stops this new
    // timer.
    arm();
    if (onTimer)
        Application::guard(onTimer);
}
