/*
 * Takes size, time and kind from one stat call, which follows links. The time is in nanoseconds: 2
 * s and 5 ns give 2000000005.
 */
#include "core/io/FileStamp.h"

#include <sys/stat.h>

std::optional<FileStamp> FileStamp::of(const std::filesystem::path& path)
{
    struct stat status {};
    if (stat(path.c_str(), &status) != 0)
        return std::nullopt;
    return FileStamp{static_cast<std::uint64_t>(status.st_size),
                     static_cast<std::int64_t>(status.st_mtim.tv_sec) * 1000000000 + status.st_mtim.tv_nsec,
                     S_ISDIR(status.st_mode)};
}
