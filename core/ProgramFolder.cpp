/*
 * Finds the running program's own path from the system and returns its parent folder.
 */
#include "core/ProgramFolder.h"

#ifdef _WIN32
#include <windows.h>

#include <string>
#endif

std::filesystem::path programFolder()
{
#ifdef _WIN32
    std::wstring name(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length = GetModuleFileNameW(nullptr, name.data(), static_cast<DWORD>(name.size()));
        // A result that fills the buffer means the path was cut off, so the buffer doubles and the
        // call is repeated.
        if (length < name.size()) {
            name.resize(length);
            break;
        }
        name.resize(name.size() * 2);
    }
    return std::filesystem::path(name).parent_path();
#else
    return std::filesystem::read_symlink("/proc/self/exe").parent_path();
#endif
}
