#include "core/text/Codepage936.h"

#include "core/text/Codepage936_p.h"
#include "core/text/Gb18030.h"
#include "core/text/Utf8Text.h"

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

// Length of the character that starts at `index`: 4 for GB18030's four-byte code, 2 for a lead
// byte followed by a trail byte.
std::size_t unitLength(std::string_view bytes, std::size_t index)
{
    if (gb18030::isFourByteCode(bytes, index))
        return gb18030::fourByteLength;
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

// The bytes of one UTF-8 character of two bytes or more: code page 936's own code, or where it
// has none GB18030's four-byte one, so that no character the user typed is lost.
std::optional<std::string> codeOf(std::string_view character)
{
    if (auto converted = internal::characterToCodepage(character))
        return converted;
    return gb18030::fourByteCode(utf8text::characterAt(character, 0)->value);
}

// Bytes that one UTF-8 character takes; "?" stands in for one that has none.
std::size_t codepageLength(std::string_view character)
{
    if (character.size() == 1)
        return 1;
    const auto converted = codeOf(character);
    return converted ? converted->size() : 1;
}

std::string unitToUtf8(std::string_view unit)
{
    if (unit.size() == gb18030::fourByteLength) {
        std::string character;
        utf8text::append(character, gb18030::characterOf(unit).value_or(0xFFFD));
        return character;
    }
    return internal::unitToUtf8(unit).value_or(replacementCharacter);
}

} // namespace

std::string toUtf8(std::string_view bytes)
{
    std::string result;
    result.reserve(bytes.size() * 3 / 2);
    for (std::size_t index = 0; index < bytes.size();) {
        const std::size_t length = unitLength(bytes, index);
        const std::string_view unit = bytes.substr(index, length);
        if (static_cast<unsigned char>(unit[0]) < 0x80)
            result += unit[0];
        else
            result += unitToUtf8(unit);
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
            result += codeOf(character).value_or("?");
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
