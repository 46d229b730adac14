/*
 * Compares byte by byte after folding A to Z, so bytes from 0x80 up must match exactly.
 */
#include "core/text/Ascii.h"

namespace ascii {

bool equalIgnoringCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (toLower(a[i]) != toLower(b[i]))
            return false;
    }
    return true;
}

bool startsWithIgnoringCase(std::string_view text, std::string_view prefix)
{
    // An empty prefix fits every text.
    return text.size() >= prefix.size() && equalIgnoringCase(text.substr(0, prefix.size()), prefix);
}

} // namespace ascii
