#pragma once

#include <string>
#include <string_view>

namespace text {

// Drops characters with codes below 33 (spaces and control characters) from both ends.
std::string trim(std::string_view value);

// Replaces every occurrence of `from`, scanning left to right without overlap.
std::string replaceAll(std::string_view value, std::string_view from, std::string_view to);

// The stored form of a line break ("**") turned into the displayed one (CR LF).
std::string expandLineBreaks(std::string_view stored);

// Fills one %s of a message pattern.
std::string format(std::string_view pattern, std::string_view argument);

} // namespace text
