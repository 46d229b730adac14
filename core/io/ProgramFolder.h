#pragma once

#include <filesystem>

namespace programfolder {

// The folder that holds the running program file (not the working folder).
std::filesystem::path path();

} // namespace programfolder
