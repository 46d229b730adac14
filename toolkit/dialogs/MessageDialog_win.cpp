#include "toolkit/dialogs/MessageDialog.h"

#include "toolkit/dialogs/MessageDialog_p.h"

#include <QString>
#include <QWidget>

#include <windows.h>

namespace messagedialog {

// The system's own box, as Windows users know it: 是 and 否, Y and N answer it, Esc does not.
bool askYesNo(QWidget* owner, const std::string& text, const std::string& caption)
{
    const internal::OpenBox openBox;
    // Without a window of the system's own (Qt's offscreen platform), the box has no owner.
    HWND window = owner ? reinterpret_cast<HWND>(owner->winId()) : nullptr;
    if (!IsWindow(window))
        window = nullptr;
    return MessageBoxW(window, QString::fromStdString(text).toStdWString().c_str(),
                       QString::fromStdString(caption).toStdWString().c_str(),
                       MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON1) == IDYES;
}

} // namespace messagedialog
