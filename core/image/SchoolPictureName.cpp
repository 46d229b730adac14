#include "core/image/SchoolPictureName.h"

#include "core/text/Ascii.h"

#include <array>

namespace schoolpicturename {

namespace {

constexpr std::string_view stem = "背景";
constexpr std::array<std::string_view, 4> extensions{".jpg", ".jpeg", ".png", ".bmp"};

// The length of the picture extension `text` starts with, or 0.
std::size_t extensionAt(std::string_view text)
{
    for (const std::string_view extension : extensions)
        if (ascii::startsWithIgnoringCase(text, extension))
            return extension.size();
    return 0;
}

} // namespace

bool matches(std::string_view name)
{
    if (!name.starts_with(stem))
        return false;
    std::string_view rest = name.substr(stem.size());
    for (int count = 0; count < 2 && !rest.empty(); ++count) {
        const std::size_t length = extensionAt(rest);
        if (length == 0)
            return false;
        rest.remove_prefix(length);
    }
    return rest.empty() && name.size() > stem.size();
}

} // namespace schoolpicturename
