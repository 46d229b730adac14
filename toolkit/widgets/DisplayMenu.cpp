#include "toolkit/widgets/DisplayMenu.h"

#include "toolkit/kernel/QtCompat.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QKeyEvent>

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

void DisplayMenu::watchKeys(QWidget* display)
{
    keysOf = display;
    display->installEventFilter(this);
}

bool DisplayMenu::isMenuKey(const QEvent* event)
{
    if (event->type() != QEvent::KeyPress)
        return false;
    const auto* key = static_cast<const QKeyEvent*>(event);
    const Qt::KeyboardModifiers modifiers = key->modifiers() & ~Qt::KeypadModifier;
    return (key->key() == Qt::Key_Menu && modifiers == Qt::NoModifier) ||
        (key->key() == Qt::Key_F10 && modifiers == Qt::ShiftModifier);
}

bool DisplayMenu::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == keysOf) {
        // The system may send the Menu key as a key, as a keyboard's context menu event, or both.
        const bool fromKeyboard = event->type() == QEvent::ContextMenu &&
            static_cast<QContextMenuEvent*>(event)->reason() == QContextMenuEvent::Keyboard;
        // A control of the window's that holds the focus keeps its own menu.
        const QWidget* focused = QApplication::focusWidget();
        if ((fromKeyboard || isMenuKey(event)) && (!focused || focused == keysOf)) {
            if (!m_menu.isVisible())
                openInTheMiddleOf(keysOf);
            return true;
        }
        return QObject::eventFilter(watched, event);
    }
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

// Opened from the keys, as Windows opens a menu there, with its first item active: Return takes it.
void DisplayMenu::openInTheMiddleOf(const QWidget* display)
{
    const QSize size = m_menu.sizeHint();
    open(display->mapToGlobal(display->rect().center()) - QPoint(size.width() / 2, size.height() / 2));
    if (!m_menu.actions().isEmpty())
        m_menu.setActiveAction(m_menu.actions().first());
}
