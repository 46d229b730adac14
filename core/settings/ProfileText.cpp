/*
 * Turns a profile file's bytes into 8-bit text that section and key searches can work on, and
 * turns that text back into bytes. Reading picks the encoding from the mark or, without one, from
 * the bytes themselves, strips the mark and rewrites UTF-16 units as UTF-8; writing undoes those
 * same steps. The encoding found at reading is the state the rest depends on, since each
 * conversion of a value, in or out, branches on it. A value to be converted must therefore come
 * from, or go into, the text of the same object.
 */
#include "core/settings/ProfileText.h"

#include "core/text/Codepage936.h"
#include "core/text/Utf8Text.h"

#include <algorithm>
#include <optional>

namespace {

// None of the three marks is the start of another, so the order in which encodingOf tests them
// does not matter.
constexpr std::string_view utf8Mark = "\xEF\xBB\xBF";
constexpr std::string_view utf16LittleEndianMark = "\xFF\xFE";
constexpr std::string_view utf16BigEndianMark = "\xFE\xFF";
constexpr char32_t replacementCharacter = 0xFFFD;

// Without the cast a byte such as 0xE5 could widen with its sign and spoil the shifts in unitAt.
// The index must lie inside `bytes`.
unsigned byteAt(std::string_view bytes, std::size_t index)
{
    return static_cast<unsigned char>(bytes[index]);
}

// Valid UTF-8 with at least one character of three bytes or more.
bool looksLikeUtf8(std::string_view bytes)
{
    bool wide = false;
    for (std::size_t index = 0; index < bytes.size();) {
        if (byteAt(bytes, index) < 0x80) {
            ++index;
            continue;
        }
        const auto character = utf8text::characterAt(bytes, index);
        // One invalid byte settles it, however many wide characters came before: a UTF-8 file with
        // a single stray code page 936 line is read as code page 936 throughout.
        if (!character)
            return false;
        wide = wide || character->length > 2;
        index += character->length;
    }
    // Still false for empty and all-ASCII bytes, which encodingOf therefore reports as code page
    // 936.
    return wide;
}

bool isAscii(std::string_view bytes)
{
    for (const char c : bytes) {
        if (static_cast<unsigned char>(c) >= 0x80)
            return false;
    }
    return true;
}

// Every character of `utf8` that `keep` accepts; the rest, and bytes that are no character,
// become `substitute`.
template <typename Keep>
std::string cleanUtf8(std::string_view text, utf8text::Surrogates surrogates, Keep keep, std::string_view substitute)
{
    std::string result;
    result.reserve(text.size());
    for (std::size_t index = 0; index < text.size();) {
        const auto character = utf8text::characterAt(text, index, surrogates);
        if (character && keep(character->value))
            result += text.substr(index, character->length);
        else
            result += substitute;
        // An invalid byte moves the index by one only, so a good character right behind it is
        // still found: E5 41 gives the substitute and then "A".
        index += character ? character->length : 1;
    }
    return result;
}

bool isUtf16(ProfileText::Encoding encoding)
{
    return encoding == ProfileText::Encoding::Utf16LittleEndian || encoding == ProfileText::Encoding::Utf16BigEndian;
}

bool isBigEndian(ProfileText::Encoding encoding)
{
    return encoding == ProfileText::Encoding::Utf16BigEndian;
}

// Needs two bytes at `index`; the callers check that. The bytes 2D 4E give 0x4E2D in little-endian
// order and 0x2D4E in big-endian order.
char32_t unitAt(std::string_view bytes, std::size_t index, bool bigEndian)
{
    const unsigned first = byteAt(bytes, index);
    const unsigned second = byteAt(bytes, index + 1);
    return bigEndian ? first << 8 | second : second << 8 | first;
}

void appendUnit(std::string& out, char32_t unit, bool bigEndian)
{
    const char high = static_cast<char>(unit >> 8);
    const char low = static_cast<char>(unit & 0xFF);
    out += bigEndian ? high : low;
    out += bigEndian ? low : high;
}

// UTF-16 code units, a surrogate pair joined into its character, a lone surrogate kept as it is.
std::string utf16ToText(std::string_view units, bool bigEndian)
{
    std::string text;
    text.reserve(units.size() / 2 * 3); // a unit takes up to three bytes
    // The bound leaves out an odd last byte, which fromFileBytes keeps apart.
    for (std::size_t index = 0; index + 1 < units.size(); index += 2) {
        const char32_t unit = unitAt(units, index, bigEndian);
        if (unit < 0x80) {
            text += static_cast<char>(unit);
            continue;
        }
        // The second bound makes sure that a whole unit follows. D83D DE00 becomes 0x10000 + (0x3D
        // << 10) + 0x200 = 0x1F600; a high surrogate followed by anything else falls through and
        // is kept alone.
        if (unit >= 0xD800 && unit < 0xDC00 && index + 3 < units.size()) {
            const char32_t next = unitAt(units, index + 2, bigEndian);
            if (next >= 0xDC00 && next <= 0xDFFF) {
                utf8text::append(text, 0x10000 + ((unit - 0xD800) << 10) + (next - 0xDC00));
                index += 2;
                continue;
            }
        }
        utf8text::append(text, unit);
    }
    return text;
}

// The inverse of utf16ToText. Surrogates are allowed here so that the three bytes of a lone one go
// back as the unit they came from and not as U+FFFD, which would change a part of the file nobody
// edited.
void appendUtf16(std::string& units, std::string_view text, bool bigEndian)
{
    // A byte of text yields at most one unit, so twice the length is always enough.
    units.reserve(units.size() + text.size() * 2);
    for (std::size_t index = 0; index < text.size();) {
        if (byteAt(text, index) < 0x80) {
            appendUnit(units, byteAt(text, index), bigEndian);
            ++index;
            continue;
        }
        const auto character = utf8text::characterAt(text, index, utf8text::Surrogates::Allowed);
        const char32_t value = character ? character->value : replacementCharacter;
        // 0x1F600 less 0x10000 is 0xF600: its upper bits 0x3D give D83D, its low ten bits 0x200
        // give DE00.
        if (value >= 0x10000) {
            appendUnit(units, 0xD800 + ((value - 0x10000) >> 10), bigEndian);
            appendUnit(units, 0xDC00 + ((value - 0x10000) & 0x3FF), bigEndian);
        } else {
            appendUnit(units, value, bigEndian);
        }
        index += character ? character->length : 1;
    }
}

// Empty for the encodings without a mark, so cutting it off and putting it back need no special
// case.
std::string_view markOf(ProfileText::Encoding encoding)
{
    switch (encoding) {
    case ProfileText::Encoding::Utf8WithMark: return utf8Mark;
    case ProfileText::Encoding::Utf16LittleEndian: return utf16LittleEndianMark;
    case ProfileText::Encoding::Utf16BigEndian: return utf16BigEndianMark;
    default: return {};
    }
}

// The encoding that reading `bytes` takes them to be in.
ProfileText::Encoding encodingOf(std::string_view bytes)
{
    // A mark decides alone, without a look at the rest. Bytes that are invalid after a UTF-8 mark
    // stay in the text and are replaced only when a value is taken out.
    if (bytes.starts_with(utf8Mark))
        return ProfileText::Encoding::Utf8WithMark;
    if (bytes.starts_with(utf16LittleEndianMark))
        return ProfileText::Encoding::Utf16LittleEndian;
    if (bytes.starts_with(utf16BigEndianMark))
        return ProfileText::Encoding::Utf16BigEndian;
    return looksLikeUtf8(bytes) ? ProfileText::Encoding::Utf8 : ProfileText::Encoding::Codepage936;
}

} // namespace

ProfileText ProfileText::fromFileBytes(std::string_view bytes)
{
    ProfileText result;
    result.m_encoding = encodingOf(bytes);
    const std::string_view body = bytes.substr(markOf(result.m_encoding).size());
    if (isUtf16(result.m_encoding)) {
        result.m_text = utf16ToText(body, isBigEndian(result.m_encoding));
        if (body.size() % 2 != 0)
            result.oddByte = body.substr(body.size() - 1);
    } else {
        result.m_text = body;
    }
    return result;
}

std::string ProfileText::fileBytes() const
{
    std::string bytes(markOf(m_encoding));
    if (isUtf16(m_encoding)) {
        appendUtf16(bytes, m_text, isBigEndian(m_encoding));
        // Follows the text as it is now, so the byte stays last even after lines were added at the
        // end.
        bytes += oddByte;
    } else {
        bytes += m_text;
    }
    return bytes;
}

bool ProfileText::readsBackAsWritten() const
{
    // A mark is written back with the text and settles the encoding at the next reading, whatever
    // the text holds.
    if (m_encoding != Encoding::Codepage936 && m_encoding != Encoding::Utf8)
        return true;
    if (m_text.find('\0') != std::string::npos)
        return false;
    // ASCII has to be tested first: encodingOf calls it code page 936, which would wrongly refuse
    // a UTF-8 file whose last wide character was just replaced. If "é" (C3 A9) is all that remains
    // beyond ASCII in such a file, the result is false, because two-byte characters alone read as
    // code page 936.
    return isAscii(m_text) || encodingOf(m_text) == m_encoding;
}

std::string ProfileText::valueToUtf8(std::string_view value, std::size_t codepageByteLimit) const
{
    // The value is still in code page 936 here, so the limit can be applied to its own bytes
    // before conversion; the other encodings are cleaned first and then measured by their code
    // page 936 form.
    if (m_encoding == Encoding::Codepage936)
        return codepage936::toUtf8(codepage936::cutBytes(value, codepageByteLimit));
    std::string replacement;
    utf8text::append(replacement, replacementCharacter);
    // In UTF-16 text a lone surrogate is let through as one character so that the filter can turn
    // its three bytes into a single U+FFFD.
    const std::string clean = cleanUtf8(
        value, isUtf16(m_encoding) ? utf8text::Surrogates::Allowed : utf8text::Surrogates::Refused,
        [](char32_t c) { return !utf8text::isSurrogate(c); }, replacement);
    return codepage936::cutUtf8(clean, codepageByteLimit);
}

std::optional<std::string> ProfileText::valueInOtherEncoding(std::string_view value) const
{
    const bool ascii = std::all_of(value.begin(), value.end(),
                                   [](char c) { return static_cast<unsigned char>(c) < 0x80; });
    if (ascii || isUtf16(m_encoding))
        return std::nullopt;
    bool utf8 = true;
    for (std::size_t index = 0; utf8 && index < value.size();) {
        const std::optional<utf8text::Character> character = utf8text::characterAt(value, index);
        utf8 = character.has_value();
        index += character ? character->length : 1;
    }
    // Bytes that are valid UTF-8 are already the answer, as the result is UTF-8 too.
    if (m_encoding == Encoding::Codepage936)
        return utf8 ? std::optional(std::string(value)) : std::nullopt;
    if (utf8)
        return std::nullopt;
    std::string codepage = codepage936::toUtf8(value);
    std::string replacement;
    utf8text::append(replacement, replacementCharacter);
    // U+FFFD in the converted text is taken as the sign that some bytes are no character in code
    // page 936, which rules this reading out.
    if (codepage.find(replacement) != std::string::npos)
        return std::nullopt;
    return codepage;
}

std::string ProfileText::valueFromUtf8(std::string_view utf8) const
{
    if (m_encoding == Encoding::Codepage936)
        return codepage936::fromUtf8(utf8);
    // The text of a UTF-16 file is UTF-8 as well, so its values go in this way and become units
    // only in fileBytes. The filter accepts all characters, leaving "?" for invalid bytes alone.
    return cleanUtf8(
        utf8, utf8text::Surrogates::Refused, [](char32_t) { return true; }, "?");
}
