/*
 * Carries a setting between its stored text and the widget that edits it. One function fills the
 * widget and the other reads it back, both choosing the widget class by the key's kind, so a new
 * kind needs a case in each.
 */
#include "toolkit/widgets/KeyEditor.h"

#include "core/text/IntegerText.h"
#include "core/text/Text.h"
#include "toolkit/widgets/ColorEdit.h"
#include "toolkit/widgets/DateTimePicker.h"
#include "toolkit/widgets/FontComboBox.h"
#include "toolkit/widgets/LineEdit.h"
#include "toolkit/widgets/Spinner.h"

namespace keyeditor {

// The casts are to references: an editor of another class than the kind calls for throws
// std::bad_cast. Text is converted before the setter runs, so a failed conversion leaves the
// editor's value as it was.
void load(QWidget& editor, const settingskeys::Key& key, const std::string& stored, const DateTimeFormat& forms)
{
    using settingskeys::Kind;
    switch (key.kind) {
    case Kind::Text: dynamic_cast<LineEdit&>(editor).setText(QString::fromStdString(stored)); break;
    case Kind::Number: dynamic_cast<Spinner&>(editor).setValue(integertext::toInt32(stored)); break;
    case Kind::Color: dynamic_cast<ColorEdit&>(editor).setSelectedColor(integertext::toInt32(stored)); break;
    case Kind::Face: dynamic_cast<FontComboBox&>(editor).setFontName(stored); break;
    case Kind::Date: dynamic_cast<DateTimePicker&>(editor).setDate(forms.readDate(stored)); break;
    case Kind::Time: dynamic_cast<DateTimePicker&>(editor).setTime(forms.readTime(stored)); break;
    }
}

std::string value(const QWidget& editor, const settingskeys::Key& key, const DateTimeFormat& forms)
{
    using settingskeys::Kind;
    switch (key.kind) {
    case Kind::Text: return text::trim(dynamic_cast<const LineEdit&>(editor).text().toStdString());
    case Kind::Number: return std::to_string(dynamic_cast<const Spinner&>(editor).value());
    case Kind::Color: return std::to_string(dynamic_cast<const ColorEdit&>(editor).selectedColor());
    // A face with no entry in the list comes back as loaded until another is picked.
    case Kind::Face: return dynamic_cast<const FontComboBox&>(editor).fontName();
    case Kind::Date: return forms.formatDate(dynamic_cast<const DateTimePicker&>(editor).value());
    case Kind::Time: return forms.formatTime(dynamic_cast<const DateTimePicker&>(editor).value());
    }
    // Reached only by a kind that matches no case.
    return {};
}

} // namespace keyeditor
