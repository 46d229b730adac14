#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

// A desktop entry (the key file that menus, file managers and a session's autostart read) that
// starts this program by its full path, as the folder's own entry does: no PATH holds the folder.
namespace desktopentry {

// The Exec value that starts `program` alone: in double quotes where its path holds a reserved
// character, with the key file's escapes.
std::string execValue(const std::filesystem::path& program);

// The program that the entry's Exec starts (its first argument, unquoted); empty where none.
std::filesystem::path programOf(std::string_view entry);

// The entry with its Exec and Icon naming `program` and `icon`, all else as it was; none where
// they name them already.
std::optional<std::string> pointedAt(std::string_view entry, const std::filesystem::path& program,
                                     const std::filesystem::path& icon);

} // namespace desktopentry
