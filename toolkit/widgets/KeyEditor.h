#pragma once

#include "core/settings/SettingsKeys.h"
#include "core/time/DateTimeFormat.h"

#include <QWidget>

#include <string>

// A settings key's value in the editor its kind calls for: a line edit, a spinner, a color
// editor, a font box or a date or time picker.
namespace keyeditor {

// Fills `editor` with `stored`, the key's text in the file; throws where the editor cannot take it
// (ConvertError for a number or a date or time that is none).
void load(QWidget& editor, const settingskeys::Key& key, const std::string& stored, const DateTimeFormat& forms);

// The text a save writes from `editor`.
std::string value(const QWidget& editor, const settingskeys::Key& key, const DateTimeFormat& forms);

} // namespace keyeditor
