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
    enabled = value;
    if (enabled)
        arm();
    else
        timer.stop();
}

int SecondTimer::millisecondsUntilNextTick(DateTime now)
{
    const double millisecondsOfDay = std::fabs(now - std::trunc(now)) * datetime::secondsPerDay * 1000.0;
    const auto intoSecond = static_cast<int>(std::fmod(millisecondsOfDay, 1000.0));
    return 1000 - intoSecond + marginMilliseconds;
}

void SecondTimer::arm()
{
    timer.start(millisecondsUntilNextTick(Clock::now()));
}

void SecondTimer::expire()
{
    if (!enabled)
        return;
    arm();
    if (onTimer)
        Application::guard(onTimer);
}
