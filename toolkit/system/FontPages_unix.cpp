#include "toolkit/system/FontPages.h"

#include <sys/mman.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <fstream>
#include <string>
#include <string_view>

namespace {

bool isFontFile(std::string_view path)
{
    std::string ending(path.substr(path.size() >= 4 ? path.size() - 4 : 0));
    std::transform(ending.begin(), ending.end(), ending.begin(), [](unsigned char c) { return std::tolower(c); });
    return ending == ".ttc" || ending == ".ttf" || ending == ".otf" || ending == ".otc";
}

// One line of /proc/self/maps: "start-end perms offset device inode path".
void releaseIfReadOnlyFont(const std::string& line)
{
    const std::size_t slash = line.find('/');
    if (slash == std::string::npos || !isFontFile(line.substr(slash)))
        return;
    const std::size_t dash = line.find('-');
    const std::size_t blank = line.find(' ');
    if (dash == std::string::npos || blank == std::string::npos || blank + 2 >= line.size())
        return;
    // A page written to would be lost: only mappings never writable are given back.
    if (line[blank + 2] != '-')
        return;
    const std::uintptr_t start = std::stoull(line.substr(0, dash), nullptr, 16);
    const std::uintptr_t end = std::stoull(line.substr(dash + 1, blank - dash - 1), nullptr, 16);
    madvise(reinterpret_cast<void*>(start), end - start, MADV_DONTNEED);
}

} // namespace

void fontpages::release()
{
    std::ifstream maps("/proc/self/maps");
    for (std::string line; std::getline(maps, line);)
        releaseIfReadOnlyFont(line);
}
