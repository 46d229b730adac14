/*
 * Converts between UTF-8 bytes and code points, one character at a time. `characterAt` takes the
 * length and the first bits from the lead byte, adds six bits for each continuation byte and then
 * checks the value; `append` splits a value by the same limits.
 */
#include "core/text/Utf8Text.h"

namespace utf8text {

bool isSurrogate(char32_t value)
{
    return value >= 0xD800 && value <= 0xDFFF;
}

// `index` must lie inside `utf8`, as the lead byte is read unchecked. E4 B8 AD builds up 0x4,
// 0x138 and 0x4E2D, with length 3.
std::optional<Character> characterAt(std::string_view utf8, std::size_t index, Surrogates surrogates)
{
    const auto lead = static_cast<unsigned char>(utf8[index]);
    if (lead < 0x80)
        return Character{lead, 1};
    std::size_t length = 0;
    char32_t value = 0;
    char32_t smallest = 0;
    // 80 to BF only continue a character, and C0 and C1 could only start overlong forms of ASCII.
    if (lead >= 0xC2 && lead < 0xE0) {
        length = 2, value = lead & 0x1F, smallest = 0x80;
    } else if (lead >= 0xE0 && lead < 0xF0) {
        length = 3, value = lead & 0x0F, smallest = 0x800;
    } else if (lead >= 0xF0 && lead < 0xF5) {
        length = 4, value = lead & 0x07, smallest = 0x10000;
    } else {
        return std::nullopt;
    }
    if (index + length > utf8.size())
        return std::nullopt;
    for (std::size_t i = 1; i < length; ++i) {
        const auto next = static_cast<unsigned char>(utf8[index + i]);
        if ((next & 0xC0) != 0x80)
            return std::nullopt;
        value = value << 6 | (next & 0x3F);
    }
    // E0 80 80 gives 0, below the 0x800 that needs three bytes, and is refused as overlong.
    if (value < smallest || value > 0x10FFFF || (isSurrogate(value) && surrogates == Surrogates::Refused))
        return std::nullopt;
    return Character{value, length};
}

// Surrogates are written too: U+D800 becomes ED A0 80, which `characterAt` reads back only with
// `Surrogates::Allowed`.
void append(std::string& out, char32_t value)
{
    if (value < 0x80) {
        out += static_cast<char>(value);
    } else if (value < 0x800) {
        out += static_cast<char>(0xC0 | value >> 6);
        out += static_cast<char>(0x80 | (value & 0x3F));
    } else if (value < 0x10000) {
        out += static_cast<char>(0xE0 | value >> 12);
        out += static_cast<char>(0x80 | (value >> 6 & 0x3F));
        out += static_cast<char>(0x80 | (value & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | value >> 18);
        out += static_cast<char>(0x80 | (value >> 12 & 0x3F));
        out += static_cast<char>(0x80 | (value >> 6 & 0x3F));
        out += static_cast<char>(0x80 | (value & 0x3F));
    }
}

} // namespace utf8text
