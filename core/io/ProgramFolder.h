#pragma once

#include <filesystem>

// The folder that holds the running program file (not the working folder).
std::filesystem::path programFolder();
