#pragma once

#include "core/settings/ProfileFile.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

// The program's settings: the section "canshu" of zy/opt.ini beside the program.
class SettingsFile {
public:
    SettingsFile();
    explicit SettingsFile(std::filesystem::path path);

    // Built anew for each use from where the program file is.
    static std::filesystem::path defaultPath();

    // An absent key reads as its own name.
    std::string read(std::string_view key) const;
    // Throws ConvertError when the text is not a number (an absent key included).
    std::int32_t readNumber(std::string_view key) const;
    // All of the values or none; throws FileWriteError. `gate`: see ProfileFile::writeStrings.
    void write(const ProfileFile::Values& values, CommitGate* gate = nullptr) const;

    const std::filesystem::path& path() const { return file.path(); }

private:
    ProfileFile file;
};
