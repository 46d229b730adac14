/*
 * Waits for a window's first expose, then, once the event loop runs again, trims the heap,
 * releases the font pages and deletes itself.
 */
#include "toolkit/system/HeapTrimmer.h"

#include "toolkit/system/FontPages.h"

#include <QEvent>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#ifdef __GLIBC__
#include <malloc.h>
#endif

HeapTrimmer::HeapTrimmer(QWidget* window) : QObject(window)
{
    window->windowHandle()->installEventFilter(this);
}

bool HeapTrimmer::eventFilter(QObject* watched, QEvent* event)
{
    auto* handle = qobject_cast<QWindow*>(watched);
    if (event->type() == QEvent::Expose && handle && handle->isExposed()) {
        // Removed at once, so that another expose before the timer fires cannot queue the work
        // twice.
        handle->removeEventFilter(this);
        // After this expose has drawn the frame.
        QTimer::singleShot(0, this, [this] {
#ifdef __GLIBC__
            malloc_trim(0);
#endif
            FontPages::release();
            deleteLater();
        });
    }
    return QObject::eventFilter(watched, event);
}
