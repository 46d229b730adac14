/*
 * Gives the window its screen's geometry at construction, when that geometry changes and when the
 * window changes screens. The event filter connects to the native window at each show, and
 * follow() moves the geometry connection to the new screen.
 */
#include "toolkit/system/ScreenFiller.h"

#include <QEvent>
#include <QScreen>
#include <QWidget>
#include <QWindow>

ScreenFiller::ScreenFiller(QWidget* filled) : QObject(filled), window(filled)
{
    window->installEventFilter(this);
    follow(window->screen());
}

// The window's own screen changes are told by its native window, which is made when it is shown.
bool ScreenFiller::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == window && event->type() == QEvent::Show) {
        // A window can be shown many times; UniqueConnection keeps later shows from connecting
        // again.
        if (QWindow* handle = window->windowHandle())
            connect(handle, &QWindow::screenChanged, this, &ScreenFiller::follow, Qt::UniqueConnection);
    }
    return QObject::eventFilter(watched, event);
}

void ScreenFiller::follow(QScreen* screen)
{
    // Otherwise a screen the window has left would still call fill().
    disconnect(geometryChanges);
    if (screen)
        geometryChanges = connect(screen, &QScreen::geometryChanged, this, &ScreenFiller::fill);
    fill();
}

void ScreenFiller::fill()
{
    if (const QScreen* current = window->screen())
        window->setGeometry(current->geometry());
}
