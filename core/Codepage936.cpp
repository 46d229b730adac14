#include "core/Codepage936.h"

#include "core/Codepage936_p.h"
#include "core/Utf8Text.h"

#include <algorithm>

namespace codepage936 {

namespace {

constexpr char replacementCharacter[] = "\xEF\xBF\xBD";

bool isLeadByte(unsigned char byte)
{
    return byte >= 0x81 && byte <= 0xFE;
}

bool isTrailByte(unsigned char byte)
{
    return byte >= 0x40 && byte <= 0xFE && byte != 0x7F;
}

// Length of the character that starts at `index`: 2 for a lead byte followed by a trail byte.
std::size_t unitLength(std::string_view bytes, std::size_t index)
{
    const auto byte = static_cast<unsigned char>(bytes[index]);
    if (isLeadByte(byte) && index + 1 < bytes.size() && isTrailByte(static_cast<unsigned char>(bytes[index + 1])))
        return 2;
    return 1;
}

// Length of the UTF-8 character that starts at `index`, or 0 when the bytes there are not one.
std::size_t utf8Length(std::string_view utf8, std::size_t index)
{
    const auto character = utf8text::characterAt(utf8, index);
    return character ? character->length : 0;
}

// Code page 936 bytes that one UTF-8 character takes; "?" stands in for one that has none.
std::size_t codepageLength(std::string_view character)
{
    if (character.size() == 1)
        return 1;
    const auto converted = internal::characterToCodepage(character);
    return converted ? converted->size() : 1;
}

} // namespace

std::string toUtf8(std::string_view bytes)
{
    std::string result;
    result.reserve(bytes.size() * 3 / 2);
    for (std::size_t index = 0; index < bytes.size();) {
        const std::size_t length = unitLength(bytes, index);
        const std::string_view unit = bytes.substr(index, length);
        if (static_cast<unsigned char>(unit[0]) < 0x80) {
            result += unit[0];
        } else if (const auto converted = internal::unitToUtf8(unit)) {
            result += *converted;
        } else {
            result += replacementCharacter;
        }
        index += length;
    }
    return result;
}

std::string fromUtf8(std::string_view utf8)
{
    std::string result;
    result.reserve(utf8.size());
    for (std::size_t index = 0; index < utf8.size();) {
        const std::size_t length = utf8Length(utf8, index);
        if (length == 0) {
            result += '?';
            ++index;
            continue;
        }
        const std::string_view character = utf8.substr(index, length);
        if (length == 1) {
            result += character;
        } else {
            result += internal::characterToCodepage(character).value_or("?");
        }
        index += length;
    }
    return result;
}

std::string_view cutBytes(std::string_view bytes, std::size_t limit)
{
    std::size_t end = 0;
    while (end < bytes.size()) {
        const std::size_t length = unitLength(bytes, end);
        if (end + length > limit)
            break;
        end += length;
    }
    return bytes.substr(0, end);
}

std::string cutUtf8(std::string_view utf8, std::size_t limit)
{
    std::size_t end = 0;
    std::size_t used = 0;
    while (end < utf8.size()) {
        const std::size_t length = std::max<std::size_t>(utf8Length(utf8, end), 1);
        const std::size_t cost = codepageLength(utf8.substr(end, length));
        if (used + cost > limit)
            break;
        used += cost;
        end += length;
    }
    return std::string(utf8.substr(0, end));
}

} // namespace codepage936
