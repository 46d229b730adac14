#pragma once

#include <filesystem>
#include <optional>
#include <string>

// Reading a file that may be anything: the settings path can hold a folder, a FIFO or a device
// as well as a file, and a read must neither block nor fail on them.
namespace regularfile {

// The whole contents of a regular file (after following links); nothing for an absent path and
// for anything that is not a regular file, which is opened without waiting for a writer.
std::optional<std::string> read(const std::filesystem::path& path);

} // namespace regularfile
