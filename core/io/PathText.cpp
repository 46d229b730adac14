/*
 * Works on a copy, since make_preferred changes a path in place.
 */
#include "core/io/PathText.h"

std::string pathtext::utf8(const std::filesystem::path& path)
{
    const std::u8string text = std::filesystem::path(path).make_preferred().u8string();
    return std::string(text.begin(), text.end());
}
