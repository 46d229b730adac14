#include "toolkit/dialogs/ColorDialog.h"

#include <QColorDialog>

namespace colordialog {

std::optional<QColor> choose(QWidget* owner, const QColor& initial)
{
    // Qt's own dialog: a desktop's native one may not speak the application's language.
    const QColor chosen = QColorDialog::getColor(initial, owner, QString(), QColorDialog::DontUseNativeDialog);
    if (!chosen.isValid())
        return std::nullopt;
    return chosen;
}

} // namespace colordialog
