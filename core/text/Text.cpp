/*
 * String helpers that return new strings and leave their input as it is; `expandLineBreaks` and
 * `format` are fixed uses of `replaceAll`.
 */
#include "core/text/Text.h"

namespace text {

namespace {

bool isTrimmed(char c)
{
    // Without the cast, UTF-8 bytes from 0x80 up would be negative where char is signed, and would
    // be trimmed.
    return static_cast<unsigned char>(c) < 33;
}

} // namespace

std::string trim(std::string_view value)
{
    std::size_t begin = 0;
    std::size_t end = value.size();
    while (begin < end && isTrimmed(value[begin]))
        ++begin;
    while (end > begin && isTrimmed(value[end - 1]))
        --end;
    return std::string(value.substr(begin, end - begin));
}

std::string replaceAll(std::string_view value, std::string_view from, std::string_view to)
{
    // An empty `from` would be found without moving on, so the loop below would not end.
    if (from.empty())
        return std::string(value);
    std::string result;
    std::size_t position = 0;
    // Only `value` is searched, so a "%s" inside the replacement stays as it is.
    for (std::size_t found; (found = value.find(from, position)) != std::string_view::npos;
         position = found + from.size()) {
        result.append(value.substr(position, found - position));
        result.append(to);
    }
    result.append(value.substr(position));
    return result;
}

std::string expandLineBreaks(std::string_view stored)
{
    return replaceAll(stored, "**", "\r\n");
}

std::string format(std::string_view pattern, std::string_view argument)
{
    return replaceAll(pattern, "%s", argument);
}

} // namespace text
