/*
 * Walks the process's own memory map and has the kernel drop the resident pages of font files
 * mapped without write permission.
 */
#include "toolkit/system/FontPages.h"

#include <sys/mman.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <fstream>
#include <string>
#include <string_view>

namespace {

bool isFontFile(std::string_view path)
{
    // A path shorter than four characters is taken whole, so that substr() gets no wrapped-around
    // start.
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
    const std::size_t blank = line.find(' ');
    // In "7f00-7f10 r--p", the first blank ends the range and the write flag stands two characters
    // on: '-' here, 'w' where writing is allowed.
    if (blank == std::string::npos || blank + 2 >= line.size())
        return;
    // A page written to would be lost: only mappings never writable are given back.
    if (line[blank + 2] != '-')
        return;
    void* start = nullptr;
    void* end = nullptr;
    if (std::sscanf(line.c_str(), "%p-%p", &start, &end) != 2)
        return;
    // The mapping itself stays valid: the next access faults its pages in from the file again.
    madvise(start, static_cast<std::size_t>(static_cast<char*>(end) - static_cast<char*>(start)), MADV_DONTNEED);
}

} // namespace

void FontPages::release()
{
    std::ifstream maps("/proc/self/maps");
    for (std::string line; std::getline(maps, line);)
        releaseIfReadOnlyFont(line);
}
