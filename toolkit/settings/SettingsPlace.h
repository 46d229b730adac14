#pragma once

#include "core/settings/Settings.h"

#include <filesystem>
#include <optional>
#include <vector>

// Where the settings in use and the school's picture are: zy beside the program, or the shared
// folder that zy/opt.ini names (a share, a mapped drive, a mount point), whose last good copy is
// kept in zy/gongxiang.
class SettingsPlace {
public:
    // `local` read from zy/opt.ini.
    explicit SettingsPlace(const Settings& local);

    bool isShared() const { return m_sharedFolder.has_value(); }
    const std::filesystem::path& localFile() const { return m_localFile; }
    // Only where isShared().
    const std::filesystem::path& sharedFolder() const { return *m_sharedFolder; }
    // What the line that names the shared folder may have meant: as the file's encoding reads
    // it, then, where the line is in the other 8-bit encoding, as that reads it. The first is the
    // shared folder until one of the others is chosen.
    const std::vector<std::filesystem::path>& sharedFolderReadings() const { return m_sharedFolderReadings; }
    void chooseSharedFolder(const std::filesystem::path& folder);

    // The file whose changes are followed and which a save writes.
    std::filesystem::path settingsFile() const;
    // Where the school's picture is looked for.
    std::filesystem::path pictureFolder() const;
    // The last good copy of the shared folder's settings and picture.
    std::filesystem::path copyFolder() const;

private:
    std::filesystem::path m_localFile;
    std::vector<std::filesystem::path> m_sharedFolderReadings;
    std::optional<std::filesystem::path> m_sharedFolder;
};
