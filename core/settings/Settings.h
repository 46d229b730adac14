#pragma once

#include "core/io/FileProblem.h"
#include "core/time/DateTimeFormat.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// One reading of a settings file, whole: the file's own settings, or, where the start could not
// read or make the file, the settings the program ships, with what stood in the way.
class Settings {
public:
    // Where the problem lies: reading the file that is there, or making the one that is not.
    enum class Stage { Reading, Making };

    Settings(std::filesystem::path path, std::string contents, FileProblem problem = FileProblem::None,
             Stage stage = Stage::Reading);

    // Reads `path` once, no further than a settings file can be long; where nothing stands there,
    // makes it, and its folder, from `shipped`. Never blocks on what the path holds.
    static Settings load(const std::filesystem::path& path, std::string_view shipped);
    // The file's settings as they are now; none where it cannot be read whole.
    static std::optional<Settings> fromFile(const std::filesystem::path& path);

    const std::filesystem::path& path() const { return m_path; }
    // None where the file's own settings are in use.
    FileProblem problem() const { return m_problem; }
    Stage stage() const { return m_stage; }

    // An absent key reads as its own name.
    std::string read(std::string_view key) const;
    // Throws ConvertError when the text is not a number (an absent key included).
    std::int32_t readNumber(std::string_view key) const;
    bool holds(std::string_view key) const;
    // What the key's line may have meant: as read(), then as the file's other 8-bit encoding
    // reads it, where that differs (a line added in UTF-8 to a code page 936 file); none where
    // the key is absent.
    std::vector<std::string> readings(std::string_view key) const;
    // The first of the twelve keys that is absent or whose editor could not take its value (a
    // number that is none, an end date or time the user's forms do not read); none where all of
    // them can be applied, as a file caught half-written cannot.
    std::optional<std::string> unusableKey(const DateTimeFormat& forms) const;
    // How many of the twelve keys, in the order the start fills the editors, come before the first
    // whose editor could not take its value (an absent key's editor takes the key's name): all
    // twelve where none stops the filling.
    std::size_t keysLoadable(const DateTimeFormat& forms) const;
    // The file's bytes, to tell one reading from another.
    const std::string& contents() const { return bytes; }

private:
    std::filesystem::path m_path;
    std::string bytes;
    FileProblem m_problem;
    Stage m_stage;
};
