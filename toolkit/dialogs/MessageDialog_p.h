#pragma once

#include <QApplication>
#include <QPointer>
#include <QWidget>

// What the boxes share (MessageDialog.cpp, MessageDialog_unix.cpp, MessageDialog_win.cpp). The
// question on Windows is the system's box, which gives the focus back itself.
namespace messagedialog::internal {

// Gives the focus back to the control that held it when a box opened: without a window manager
// nobody else does, and the focus falls to the root window.
class FocusKeeper {
public:
    FocusKeeper() : focused(QApplication::focusWidget()) {}
    ~FocusKeeper()
    {
        if (!focused || !focused->isVisible())
            return;
        focused->activateWindow();
        focused->setFocus(Qt::ActiveWindowFocusReason);
    }
    FocusKeeper(const FocusKeeper&) = delete;
    FocusKeeper& operator=(const FocusKeeper&) = delete;

private:
    QPointer<QWidget> focused;
};

int& openBoxes();

// Counts a box as open for as long as it lives.
class OpenBox {
public:
    OpenBox() { ++openBoxes(); }
    ~OpenBox() { --openBoxes(); }
    OpenBox(const OpenBox&) = delete;
    OpenBox& operator=(const OpenBox&) = delete;
};

} // namespace messagedialog::internal
