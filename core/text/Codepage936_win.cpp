/*
 * Converts one character at a time by way of UTF-16, since Windows converts only between it and a
 * code page; both directions share one function with the code pages swapped.
 */
#include "core/text/Codepage936_p.h"

#include <windows.h>

namespace codepage936::internal {

namespace {

std::optional<std::string> convert(std::string_view unit, UINT from, UINT to)
{
    wchar_t wide[4];
    const int wideLength = MultiByteToWideChar(from, MB_ERR_INVALID_CHARS, unit.data(), static_cast<int>(unit.size()),
                                               wide, 4);
    if (wideLength <= 0)
        return std::nullopt;
    char narrow[8];
    BOOL lossy = FALSE;
    // The call fails for CP_UTF8 when given a flag pointer, so only code page 936 reports a
    // default character put in.
    const int length = WideCharToMultiByte(to, 0, wide, wideLength, narrow, sizeof narrow, nullptr,
                                           to == CP_UTF8 ? nullptr : &lossy);
    if (length <= 0 || lossy)
        return std::nullopt;
    return std::string(narrow, static_cast<std::size_t>(length));
}

} // namespace

std::optional<std::string> unitToUtf8(std::string_view unit)
{
    return convert(unit, 936, CP_UTF8);
}

std::optional<std::string> characterToCodepage(std::string_view character)
{
    return convert(character, CP_UTF8, 936);
}

} // namespace codepage936::internal
