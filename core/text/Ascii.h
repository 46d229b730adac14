#pragma once

#include <string_view>

// The ASCII rules the texts are read by, whatever the system's locale: letter case is only A to Z,
// and a blank is the space character.
namespace ascii {

// In the header: the profile and date readers ask these of every byte they pass.
inline bool isBlank(char c)
{
    return c == ' ';
}

// Space, tab, line feed, vertical tab, form feed and carriage return.
inline bool isWhiteSpace(char c)
{
    return c == ' ' || (c >= '\t' && c <= '\r');
}

inline char toLower(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool equalIgnoringCase(std::string_view a, std::string_view b);
bool startsWithIgnoringCase(std::string_view text, std::string_view prefix);

} // namespace ascii
