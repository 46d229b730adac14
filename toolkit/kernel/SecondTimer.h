#pragma once

#include "core/time/DateTime.h"

#include <QObject>
#include <QTimer>

#include <functional>

// A timer that expires just after each whole second of the clock, so that what it shows changes
// within milliseconds of the second, however late it was started and whether or not the clock was
// set meanwhile. It runs on, once a second, as long as its expiries come just after the second,
// and is armed again for the next whole second at one that does not. The next expiry is set
// before the handler runs: ticks go on while the handler waits in a message box.
class SecondTimer : public QObject {
public:
    // How long after a whole second the timer expires, so that it never runs a hair early.
    static constexpr int marginMilliseconds = 2;
    // How much later than that an expiry may come before the timer is armed again: enough for one
    // delivered late on a busy machine, whose next comes on time all the same.
    static constexpr int lateMilliseconds = 10;

    explicit SecondTimer(QObject* parent);

    bool isEnabled() const { return m_enabled; }
    void setEnabled(bool value);

    // From `now` to the next expiry.
    static int millisecondsUntilNextTick(DateTime now);
    int remainingMilliseconds() const { return timer.remainingTime(); }

    std::function<void()> onTimer;
    // Told when the timer is enabled or disabled.
    std::function<void(bool enabled)> onEnabledChanged;

private:
    void arm();
    void expire();

    QTimer timer;
    bool m_enabled = false;
};
