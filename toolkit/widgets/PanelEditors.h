#pragma once

#include "core/settings/ProfileFile.h"
#include "core/settings/Settings.h"
#include "core/settings/SettingsKeys.h"

#include <QWidget>

#include <cstddef>
#include <map>
#include <string>

// The twelve keys' editors of the settings panel, each found under it by its name: filled from
// the settings in loading order, read back for a save.
class PanelEditors {
public:
    explicit PanelEditors(QWidget& holder) : panel(holder) {}

    // Fills the editors of the first `loadable` keys in loading order. The others keep what they
    // hold, as editors that never received their stored value.
    void fill(const Settings& settings, std::size_t loadable);
    // The twelve keys in saving order, as the editors hold them.
    ProfileFile::Values values() const;
    // As values(), without the keys whose editors never received their stored value and still
    // hold what they held then: saving a design value would put it over the user's setting, so
    // such a key stays in the file as it is until the user changes its editor.
    ProfileFile::Values valuesToSave() const;

private:
    QWidget& editorOf(const settingskeys::Key& key) const;

    QWidget& panel;
    std::map<std::string, std::string, std::less<>> unloaded;
};
