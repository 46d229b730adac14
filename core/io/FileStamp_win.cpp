/*
 * Takes size, time and kind from one attribute query; the time counts units of 100 nanoseconds.
 */
#include "core/io/FileStamp.h"

#include <windows.h>

std::optional<FileStamp> FileStamp::of(const std::filesystem::path& path)
{
    WIN32_FILE_ATTRIBUTE_DATA data{};
    if (!GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &data))
        return std::nullopt;
    // Joins two 32-bit halves: high 1 and low 5 give 4294967301. The widening must come before the
    // shift by 32.
    const auto wide = [](DWORD high, DWORD low) { return (static_cast<std::uint64_t>(high) << 32) | low; };
    return FileStamp{
        wide(data.nFileSizeHigh, data.nFileSizeLow),
        static_cast<std::int64_t>(wide(data.ftLastWriteTime.dwHighDateTime, data.ftLastWriteTime.dwLowDateTime)),
        (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0};
}
