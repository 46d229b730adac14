#include "core/image/SchoolPictureName.h"

#include "core/text/Ascii.h"

#include <algorithm>
#include <array>
#include <utility>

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

std::vector<std::filesystem::path> inFolder(const std::filesystem::path& folder)
{
    std::vector<std::filesystem::path> found;
    std::error_code error;
    for (std::filesystem::directory_iterator entry(folder, error), end; !error && entry != end;
         entry.increment(error)) {
        const std::u8string name = entry->path().filename().u8string();
        if (matches(std::string_view(reinterpret_cast<const char*>(name.data()), name.size())))
            found.push_back(entry->path());
    }
    std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) {
        return std::pair(a.native().size(), a.native()) < std::pair(b.native().size(), b.native());
    });
    return found;
}

} // namespace schoolpicturename
