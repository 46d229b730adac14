#include "core/io/RegularFile.h"

#include <windows.h>

namespace regularfile {

namespace {

Contents failed(FileProblem problem)
{
    return Contents{{}, problem};
}

} // namespace

Contents read(const std::filesystem::path& path, std::size_t limit)
{
    const HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                    nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        // Windows answers a folder's name with "access denied".
        const FileProblem problem = fileproblem::lastSystemError();
        const DWORD attributes = GetFileAttributesW(path.c_str());
        if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY))
            return failed(FileProblem::NotAFile);
        return failed(problem == FileProblem::NoFolder ? FileProblem::Missing : problem);
    }
    Contents contents;
    if (GetFileType(file) != FILE_TYPE_DISK) {
        CloseHandle(file);
        return failed(FileProblem::NotAFile);
    }
    // Refused unread: on a slow share even reading up to the limit takes its time.
    LARGE_INTEGER size{};
    if (GetFileSizeEx(file, &size) && static_cast<unsigned long long>(size.QuadPart) > limit) {
        CloseHandle(file);
        return failed(FileProblem::TooLarge);
    }
    char buffer[16384];
    for (;;) {
        DWORD count = 0;
        if (!ReadFile(file, buffer, sizeof buffer, &count, nullptr)) {
            const FileProblem problem = fileproblem::lastSystemError();
            CloseHandle(file);
            return failed(problem);
        }
        if (count == 0)
            break;
        contents.bytes.append(buffer, count);
        if (contents.bytes.size() > limit) {
            CloseHandle(file);
            return failed(FileProblem::TooLarge);
        }
    }
    CloseHandle(file);
    return contents;
}

} // namespace regularfile
