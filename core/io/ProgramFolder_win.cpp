/*
 * Asks Windows for the running program's full path and drops the file name.
 */
#include "core/io/ProgramFolder.h"

#include <windows.h>

#include <string>

std::filesystem::path programfolder::path()
{
    std::wstring name(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length = GetModuleFileNameW(nullptr, name.data(), static_cast<DWORD>(name.size()));
        // A length equal to the buffer's size means the name was cut, so the buffer doubles and
        // the question is repeated.
        if (length < name.size()) {
            name.resize(length);
            break;
        }
        name.resize(name.size() * 2);
    }
    return std::filesystem::path(name).parent_path();
}
