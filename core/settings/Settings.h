#pragma once

#include "core/io/FileProblem.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

// The settings as the start found them, read from the file once: the file's own, or, where the
// file cannot be read or made, the settings the program ships, with what stood in the way.
class Settings {
public:
    // Where the problem lies: reading the file that is there, or making the one that is not.
    enum class Stage { Reading, Making };

    Settings(std::filesystem::path path, std::string contents, FileProblem problem = FileProblem::None,
             Stage stage = Stage::Reading);

    // Reads `path` once, no further than a settings file can be long; where nothing stands there,
    // makes it, and its folder, from `shipped`. Never blocks on what the path holds.
    static Settings load(const std::filesystem::path& path, std::string_view shipped);
    // The file as it stands now, where it can be read; these settings where it cannot.
    Settings reread() const;

    const std::filesystem::path& path() const { return m_path; }
    // None where the file's own settings are in use.
    FileProblem problem() const { return m_problem; }
    Stage stage() const { return m_stage; }

    // An absent key reads as its own name.
    std::string read(std::string_view key) const;
    // Throws ConvertError when the text is not a number (an absent key included).
    std::int32_t readNumber(std::string_view key) const;
    bool holds(std::string_view key) const;

private:
    std::filesystem::path m_path;
    std::string bytes;
    FileProblem m_problem;
    Stage m_stage;
};
