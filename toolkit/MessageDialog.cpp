#include "toolkit/MessageDialog.h"

#include "toolkit/Application.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QScreen>

#ifdef _WIN32
#include <QWidget>

#include <windows.h>
#endif

namespace messagedialog {

namespace {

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

// A box of no owner, centred on the screen as Windows centres one: Qt, not knowing the frame yet,
// guesses it and puts the box 40 pixels above the centre and 10 to its left.
class PlainBox : public QMessageBox {
public:
    using QMessageBox::QMessageBox;

protected:
    void showEvent(QShowEvent* event) override
    {
        QMessageBox::showEvent(event);
        QRect frame = frameGeometry();
        frame.moveCenter(screen()->availableGeometry().center());
        move(frame.topLeft());
    }
};

void showPlain(const std::string& text, QMessageBox::Icon icon)
{
    const FocusKeeper focus;
    PlainBox box(icon, QString::fromStdString(Application::title()), QString::fromStdString(text));
    box.setTextFormat(Qt::PlainText);
    QPushButton* ok = box.addButton(QStringLiteral("确定"), QMessageBox::AcceptRole);
    box.setDefaultButton(ok);
    box.setEscapeButton(ok);
    box.exec();
}

} // namespace

void inform(const std::string& text)
{
    showPlain(text, QMessageBox::NoIcon);
}

void reportError(const std::string& text)
{
    showPlain(text, QMessageBox::Critical);
}

#ifdef _WIN32

// The system's own box, as Windows users know it: 是 and 否, Y and N answer it, Esc does not.
bool askYesNo(QWidget* owner, const std::string& text, const std::string& caption)
{
    // Without a window of the system's own (Qt's offscreen platform), the box has no owner.
    HWND window = owner ? reinterpret_cast<HWND>(owner->winId()) : nullptr;
    if (!IsWindow(window))
        window = nullptr;
    return MessageBoxW(window, QString::fromStdString(text).toStdWString().c_str(),
                       QString::fromStdString(caption).toStdWString().c_str(),
                       MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON1) == IDYES;
}

#else

namespace {

// A question as Windows asks one: Y and N answer it, Esc does not.
class QuestionBox : public QMessageBox {
public:
    using QMessageBox::QMessageBox;

protected:
    void keyPressEvent(QKeyEvent* event) override
    {
        if (event->key() == Qt::Key_Escape)
            return;
        QMessageBox::keyPressEvent(event);
    }
};

} // namespace

bool askYesNo(QWidget* owner, const std::string& text, const std::string& caption)
{
    const FocusKeeper focus;
    QuestionBox box(QMessageBox::Question, QString::fromStdString(caption), QString::fromStdString(text),
                    QMessageBox::NoButton, owner);
    box.setTextFormat(Qt::PlainText);
    QPushButton* yes = box.addButton(QStringLiteral("是"), QMessageBox::YesRole);
    QPushButton* no = box.addButton(QStringLiteral("否"), QMessageBox::NoRole);
    yes->setShortcut(Qt::Key_Y);
    no->setShortcut(Qt::Key_N);
    box.setDefaultButton(yes);
    box.exec();
    return box.clickedButton() == yes;
}

#endif

} // namespace messagedialog
