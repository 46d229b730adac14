#pragma once

#include <string_view>

// The ASCII rules the texts are read by, whatever the system's locale: letter case is only A to Z,
// and a blank is the space character.
namespace ascii {

bool isBlank(char c);
// Space, tab, line feed, vertical tab, form feed and carriage return.
bool isWhiteSpace(char c);
char toLower(char c);
bool equalIgnoringCase(std::string_view a, std::string_view b);
bool startsWithIgnoringCase(std::string_view text, std::string_view prefix);

} // namespace ascii
