#pragma once

#include "core/settings/ProfileFile.h"

#include <filesystem>

// Where the program's settings are written: the section "canshu" of zy/opt.ini beside the
// program, or of a shared folder's opt.ini. They are read as Settings.
class SettingsFile {
public:
    SettingsFile();
    explicit SettingsFile(std::filesystem::path path);

    // Built anew for each use from where the program file is.
    static std::filesystem::path defaultPath();

    // All of the values or none; throws FileWriteError. `gate`: see ProfileFile::writeStrings.
    void write(const ProfileFile::Values& values, CommitGate* gate = nullptr) const;

    const std::filesystem::path& path() const { return file.path(); }

private:
    ProfileFile file;
};
