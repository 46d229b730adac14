#include "core/Codepage936.h"

#include <algorithm>
#include <optional>

#ifdef _WIN32
#include <windows.h>
#else
#include <iconv.h>
#endif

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
    const auto byte = static_cast<unsigned char>(utf8[index]);
    const std::size_t length = byte < 0x80 ? 1
        : byte >= 0xC2 && byte < 0xE0      ? 2
        : byte >= 0xE0 && byte < 0xF0      ? 3
        : byte >= 0xF0 && byte < 0xF5      ? 4
                                           : 0;
    if (length == 0 || index + length > utf8.size())
        return 0;
    for (std::size_t i = 1; i < length; ++i) {
        if ((static_cast<unsigned char>(utf8[index + i]) & 0xC0) != 0x80)
            return 0;
    }
    return length;
}

#ifdef _WIN32

std::optional<std::string> convert(std::string_view unit, UINT from, UINT to)
{
    wchar_t wide[4];
    const int wideLength = MultiByteToWideChar(from, MB_ERR_INVALID_CHARS, unit.data(), static_cast<int>(unit.size()),
                                               wide, 4);
    if (wideLength <= 0)
        return std::nullopt;
    char narrow[8];
    BOOL lossy = FALSE;
    const int length = WideCharToMultiByte(to, 0, wide, wideLength, narrow, sizeof narrow, nullptr,
                                           to == CP_UTF8 ? nullptr : &lossy);
    if (length <= 0 || lossy)
        return std::nullopt;
    return std::string(narrow, static_cast<std::size_t>(length));
}

std::optional<std::string> unitToUtf8(std::string_view unit)
{
    return convert(unit, 936, CP_UTF8);
}

std::optional<std::string> characterToCodepage(std::string_view character)
{
    return convert(character, CP_UTF8, 936);
}

#else

class Converter {
public:
    Converter(const char* to, const char* from) : descriptor(iconv_open(to, from)) {}
    ~Converter()
    {
        if (descriptor != invalid())
            iconv_close(descriptor);
    }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;

    std::optional<std::string> operator()(std::string_view unit) const
    {
        if (descriptor == invalid())
            return std::nullopt;
        char output[8];
        char* in = const_cast<char*>(unit.data());
        std::size_t inLeft = unit.size();
        char* out = output;
        std::size_t outLeft = sizeof output;
        iconv(descriptor, nullptr, nullptr, nullptr, nullptr);
        if (iconv(descriptor, &in, &inLeft, &out, &outLeft) == static_cast<std::size_t>(-1) || inLeft != 0)
            return std::nullopt;
        return std::string(output, sizeof output - outLeft);
    }

private:
    static iconv_t invalid() { return reinterpret_cast<iconv_t>(-1); }
    iconv_t descriptor;
};

std::optional<std::string> unitToUtf8(std::string_view unit)
{
    thread_local const Converter converter("UTF-8", "CP936");
    return converter(unit);
}

std::optional<std::string> characterToCodepage(std::string_view character)
{
    thread_local const Converter converter("CP936", "UTF-8");
    return converter(character);
}

#endif

// Code page 936 bytes that one UTF-8 character takes; "?" stands in for one that has none.
std::size_t codepageLength(std::string_view character)
{
    if (character.size() == 1)
        return 1;
    const auto converted = characterToCodepage(character);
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
        } else if (const auto converted = unitToUtf8(unit)) {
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
            result += characterToCodepage(character).value_or("?");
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
