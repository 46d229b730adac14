/*
 * Carries setting values as text between the settings and the panel's editors, in the user's date
 * and time forms. A fill notes what the editors hold before it loads them, and drops the note of
 * each key it loads. A save leaves out a key whose editor still matches its note.
 */
#include "toolkit/widgets/PanelEditors.h"

#include "core/time/DateTimeFormat.h"
#include "toolkit/widgets/KeyEditor.h"

#include <algorithm>
#include <array>
#include <utility>

namespace keys = settingskeys;

void PanelEditors::fill(const Settings& settings, std::size_t loadable)
{
    const DateTimeFormat& forms = DateTimeFormat::user();
    // Has to run before the loading below, while the editors still hold their old contents;
    // emplace keeps a note left by an earlier fill.
    for (auto& [key, value] : values())
        unloaded.emplace(std::move(key), std::move(value));
    constexpr std::array loadingOrder = keys::inLoadingOrder();
    for (std::size_t place = 0; place < loadable; ++place) {
        const keys::Key& key = loadingOrder.at(place);
        keyeditor::load(editorOf(key), key, settings.read(key.name), forms);
        unloaded.erase(std::string(key.name));
    }
}

ProfileFile::Values PanelEditors::values() const
{
    const DateTimeFormat& forms = DateTimeFormat::user();
    ProfileFile::Values values;
    for (const keys::Key& key : keys::all)
        values.emplace_back(key.name, keyeditor::value(editorOf(key), key, forms));
    return values;
}

ProfileFile::Values PanelEditors::valuesToSave() const
{
    ProfileFile::Values values = this->values();
    // An editor changed and then put back to the noted text counts as untouched.
    std::erase_if(values, [this](const auto& entry) {
        const auto held = unloaded.find(entry.first);
        return held != unloaded.end() && held->second == entry.second;
    });
    return values;
}

QWidget& PanelEditors::editorOf(const keys::Key& key) const
{
    auto* editor = panel.findChild<QWidget*>(QLatin1String(key.editor.data(), static_cast<int>(key.editor.size())));
    Q_ASSERT(editor);
    return *editor;
}
