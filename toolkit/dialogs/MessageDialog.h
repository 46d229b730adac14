#pragma once

#include <string>

class QWidget;

// The program's modal message boxes. Texts are always shown as plain text; once a box is closed, the
// control that held the focus holds it again.
namespace messagedialog {

// Centred on the screen, one button "确定".
void inform(const std::string& caption, const std::string& text);

// The standard error report: as inform(), with an error icon.
void reportError(const std::string& caption, const std::string& text);

// A question owned by `owner`, with the buttons "是" (the default) and "否"; true for 是. Y and N
// answer it, Esc does not. On Windows it is the system's own Yes/No box.
bool askYesNo(QWidget* owner, const std::string& text, const std::string& caption);

// Whether one of these boxes is open.
bool isOpen();

} // namespace messagedialog
