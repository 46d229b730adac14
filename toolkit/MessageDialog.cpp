#include "toolkit/MessageDialog.h"

#include "toolkit/Application.h"

#include <QMessageBox>
#include <QPushButton>

#ifdef _WIN32
#include <QWidget>

#include <windows.h>
#endif

namespace messagedialog {

namespace {

void showPlain(const std::string& text, QMessageBox::Icon icon)
{
    QMessageBox box(icon, QString::fromStdString(Application::title()), QString::fromStdString(text));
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
                       MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON1)
        == IDYES;
}

#else

bool askYesNo(QWidget* owner, const std::string& text, const std::string& caption)
{
    QMessageBox box(QMessageBox::Question, QString::fromStdString(caption), QString::fromStdString(text),
                    QMessageBox::NoButton, owner);
    box.setTextFormat(Qt::PlainText);
    QPushButton* yes = box.addButton(QStringLiteral("是"), QMessageBox::YesRole);
    QPushButton* no = box.addButton(QStringLiteral("否"), QMessageBox::NoRole);
    box.setDefaultButton(yes);
    box.setEscapeButton(no);
    box.exec();
    return box.clickedButton() == yes;
}

#endif

} // namespace messagedialog
