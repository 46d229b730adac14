#include "toolkit/dialogs/ColorDialog.h"

#include <QWidget>

#include <windows.h>

#include <commdlg.h>

namespace colordialog {

std::optional<QColor> choose(QWidget* owner, const QColor& initial)
{
    // The dialog's sixteen custom colors, as the user left them, for the next time it opens.
    static COLORREF customColors[16] = {};
    CHOOSECOLORW dialog{};
    dialog.lStructSize = sizeof dialog;
    dialog.hwndOwner = owner ? reinterpret_cast<HWND>(owner->window()->winId()) : nullptr;
    dialog.rgbResult = RGB(initial.red(), initial.green(), initial.blue());
    dialog.lpCustColors = customColors;
    dialog.Flags = CC_RGBINIT | CC_FULLOPEN | CC_ANYCOLOR;
    if (!ChooseColorW(&dialog))
        return std::nullopt;
    return QColor(GetRValue(dialog.rgbResult), GetGValue(dialog.rgbResult), GetBValue(dialog.rgbResult));
}

} // namespace colordialog
