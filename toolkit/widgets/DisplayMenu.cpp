#include "toolkit/widgets/DisplayMenu.h"

#include "toolkit/kernel/QtCompat.h"

#include <QApplication>
#include <QContextMenuEvent>

DisplayMenu::DisplayMenu(QWidget* parent) : QObject(parent), m_menu(parent)
{
    holdTimer.setSingleShot(true);
    holdTimer.setInterval(holdMilliseconds);
    connect(&holdTimer, &QTimer::timeout, this, [this] { open(pressPosition); });
}

void DisplayMenu::addItem(const QString& text, std::function<void()> handler)
{
    connect(m_menu.addAction(text), &QAction::triggered, this, std::move(handler));
}

void DisplayMenu::watch(QWidget* area)
{
    area->installEventFilter(this);
}

bool DisplayMenu::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::ContextMenu: open(static_cast<QContextMenuEvent*>(event)->globalPos()); return true;
    case QEvent::MouseButtonPress: {
        const auto* press = static_cast<QMouseEvent*>(event);
        if (press->button() == Qt::LeftButton)
            startHold(qtcompat::globalPosition(*press));
        break;
    }
    case QEvent::MouseMove:
        if (movedTooFar(qtcompat::globalPosition(*static_cast<QMouseEvent*>(event))))
            holdTimer.stop();
        break;
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick: holdTimer.stop(); break;
    default: break;
    }
    return QObject::eventFilter(watched, event);
}

void DisplayMenu::startHold(QPoint globalPosition)
{
    pressPosition = globalPosition;
    holdTimer.start();
}

// A finger wavers while it is held: only a move that would start a drag ends the hold.
bool DisplayMenu::movedTooFar(QPoint globalPosition) const
{
    return (globalPosition - pressPosition).manhattanLength() >= QApplication::startDragDistance();
}

void DisplayMenu::open(QPoint globalPosition)
{
    holdTimer.stop();
    m_menu.popup(globalPosition);
}
