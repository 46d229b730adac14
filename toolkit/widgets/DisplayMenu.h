#pragma once

#include <QMenu>
#include <QPoint>
#include <QTimer>

#include <functional>

// The context menu of a full-screen display, reachable wherever the display shows: a right-click
// on any of the areas it watches, or a press held still there for about a second, as a finger or
// a pen on a whiteboard gives it; and, as in any Windows program, the Menu key or Shift+F10 while
// the display holds the keys, which open it in the middle of the display with its first item
// active (a right-click opens it with none). An item's text may
// mark its access key with "&".
class DisplayMenu : public QObject {
public:
    // How long a press must stay still before the menu opens.
    static constexpr int holdMilliseconds = 1000;

    explicit DisplayMenu(QWidget* parent);

    void addItem(const QString& text, std::function<void()> handler);
    void watch(QWidget* area);
    // `display` is the window whose keys open the menu, in its middle.
    void watchKeys(QWidget* display);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void startHold(QPoint globalPosition);
    bool movedTooFar(QPoint globalPosition) const;
    void open(QPoint globalPosition);
    void openInTheMiddleOf(const QWidget* display);
    static bool isMenuKey(const QEvent* event);

    QMenu m_menu;
    QTimer holdTimer;
    QPoint pressPosition;
    QWidget* keysOf = nullptr;
};
