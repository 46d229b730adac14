#pragma once

#include <QColor>

#include <optional>

class QWidget;

// The system's color dialog, as Windows programs open it from 其他颜色…: Windows' own
// (ChooseColor), with its custom colors kept while the program runs; elsewhere Qt's, in the
// application's language. Modal, owned by `owner`'s window, starting at `initial`.
namespace colordialog {

// The color chosen; none where the user cancelled.
std::optional<QColor> choose(QWidget* owner, const QColor& initial);

} // namespace colordialog
