#pragma once

#include <string>
#include <string_view>

// The bytes of `units` in UTF-16 with its byte-order mark, as a file holds them.
inline std::string utf16Bytes(std::u16string_view units, bool bigEndian = false)
{
    std::string bytes = bigEndian ? "\xFE\xFF" : "\xFF\xFE";
    for (const char16_t unit : units) {
        const char high = static_cast<char>(unit >> 8);
        const char low = static_cast<char>(unit & 0xFF);
        bytes += bigEndian ? high : low;
        bytes += bigEndian ? low : high;
    }
    return bytes;
}
