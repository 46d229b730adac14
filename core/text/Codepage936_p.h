#pragma once

#include <optional>
#include <string>
#include <string_view>

// The system's own conversions (Codepage936_unix.cpp, Codepage936_win.cpp), one character at a
// time: nothing for bytes that are not a character of the other side.
namespace codepage936::internal {

// A lead byte and its trail byte, or one byte, to UTF-8.
std::optional<std::string> unitToUtf8(std::string_view unit);

// One UTF-8 character to code page 936.
std::optional<std::string> characterToCodepage(std::string_view character);

} // namespace codepage936::internal
