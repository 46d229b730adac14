#pragma once

#include <filesystem>
#include <string>

// A path as the user's system writes it (backslashes on Windows), in UTF-8, for messages.
namespace pathtext {

std::string utf8(const std::filesystem::path& path);

} // namespace pathtext
