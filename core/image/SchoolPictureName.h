#pragma once

#include <cstdint>
#include <filesystem>
#include <string_view>
#include <vector>

// The names under which a school's own picture is looked for beside the settings: 背景 with the
// extension of a JPEG, PNG or BMP picture in any letter case, also doubled ("背景.jpg.jpg"), as a
// teacher gets by typing the extension while Windows hides known ones.
namespace schoolpicturename {

// A larger file is no picture a board shows: it is neither decoded nor copied from a shared
// folder. The largest picture the decoders take, a BMP of 16 million pixels, is 64 MB.
constexpr std::uintmax_t maxBytes = 64 << 20;

// `name` in UTF-8, without its folder.
bool matches(std::string_view name);

// The entries of `folder` with such names, the plainest first (背景.jpg before 背景.jpg.jpg); none
// where the folder cannot be read.
std::vector<std::filesystem::path> inFolder(const std::filesystem::path& folder);

} // namespace schoolpicturename
