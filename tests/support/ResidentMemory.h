/*
 * Asks the operating system for the figure: the working set on Windows, elsewhere the second field
 * of statm.
 */
#pragma once

#include <cstdint>

#ifdef _WIN32
#include <windows.h>

#include <psapi.h>
#else
#include <fstream>

#include <unistd.h>
#endif

// The bytes of this process's memory now in RAM.
inline std::uint64_t residentBytes()
{
#ifdef _WIN32
    PROCESS_MEMORY_COUNTERS counters{};
    counters.cb = sizeof counters;
    if (!K32GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof counters))
        return 0;
    return counters.WorkingSetSize;
#else
    std::uint64_t size = 0;
    std::uint64_t resident = 0;
    std::ifstream("/proc/self/statm") >> size >> resident;
    // statm counts pages, not bytes: 1,000 pages of 4,096 bytes give 4,096,000.
    return resident * static_cast<std::uint64_t>(sysconf(_SC_PAGESIZE));
#endif
}
