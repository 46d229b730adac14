#include "toolkit/system/PointerHider.h"

#include "toolkit/kernel/QtCompat.h"
#include "toolkit/kernel/SecondTimer.h"

#include "core/time/Clock.h"

#include <QApplication>
#include <QMouseEvent>
#include <QWidget>

#include <utility>

PointerHider::PointerHider(QWidget* hiddenOver, std::function<bool()> keepPointerShown)
    : QObject(hiddenOver), window(hiddenOver), keepShown(std::move(keepPointerShown))
{
    stillTimer.setSingleShot(true);
    stillTimer.setTimerType(Qt::PreciseTimer);
    connect(&stillTimer, &QTimer::timeout, this, [this] { hideIfStill(); });
    // Every event of the program passes here, those of windows no widget tracks included.
    qApp->installEventFilter(this);
    startStillTimer();
}

// The pointer goes with the countdown's tick nearest to the still time, so that a still display
// wakes the program no more often than its countdown does.
void PointerHider::startStillTimer()
{
    constexpr int earliest = stillMilliseconds - 500;
    const DateTime earliestMoment = Clock::now() + earliest / (datetime::secondsPerDay * 1000.0);
    stillTimer.start(earliest + SecondTimer::millisecondsUntilNextTick(earliestMoment));
}

bool PointerHider::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::MouseMove: {
        // Some systems repeat the last move when a window or its pointer changes.
        const QPoint position = qtcompat::globalPosition(*static_cast<QMouseEvent*>(event));
        if (std::exchange(lastPosition, position) != position)
            show();
        break;
    }
    case QEvent::MouseButtonPress:
    case QEvent::Wheel:
    case QEvent::KeyPress:
    case QEvent::TouchBegin:
    case QEvent::TabletPress:
    case QEvent::WindowDeactivate: // a box of the system's own took the input
        show();
        break;
    default: break;
    }
    return QObject::eventFilter(watched, event);
}

void PointerHider::show()
{
    startStillTimer();
    if (std::exchange(hidden, false)) {
        window->unsetCursor();
        followLeaving(true);
    }
}

void PointerHider::hideIfStill()
{
    if (!mayHide()) {
        startStillTimer();
        return;
    }
    hidden = true;
    window->setCursor(Qt::BlankCursor);
    followLeaving(false);
}

bool PointerHider::mayHide() const
{
    return !keepShown() && !QApplication::activePopupWidget() && !QApplication::activeModalWidget();
}
