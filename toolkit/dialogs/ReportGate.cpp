/*
 * Shows a report at once while the owner's window is exposed; otherwise holds it until an expose
 * event sends it through report() again.
 */
#include "toolkit/dialogs/ReportGate.h"

#include <QEvent>
#include <QTimer>
#include <QWidget>
#include <QWindow>

ReportGate::ReportGate(QWidget* owner, std::function<void(const std::string&)> showReport)
    : QObject(owner), window(owner), show(std::move(showReport))
{}

void ReportGate::report(const std::string& subject, const std::string& text)
{
    if (open || reported == subject)
        return;
    if (!isOnScreen()) {
        // There is one slot: a later report replaces the one held.
        waiting = std::pair(subject, text);
        if (QWindow* handle = window->windowHandle())
            handle->installEventFilter(this);
        return;
    }
    // Both are set before show(), so that a report arriving from an event loop run inside it is
    // dropped.
    reported = subject;
    open = true;
    show(text);
    open = false;
}

bool ReportGate::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Expose && watched == window->windowHandle() && isOnScreen() && waiting) {
        // After this expose has drawn the first frame.
        QTimer::singleShot(0, this, [this] {
            // Several exposes may queue several calls: the first empties the slot, the others find
            // nothing.
            if (const auto held = std::exchange(waiting, std::nullopt))
                report(held->first, held->second);
        });
    }
    return QObject::eventFilter(watched, event);
}

bool ReportGate::isOnScreen() const
{
    return window->windowHandle() && window->windowHandle()->isExposed();
}
