/*
 * Opens a path, refuses what is not a disk file within the limit, and reads it to its end or hands
 * it over as a C library descriptor. open() and read() both begin with openHandle, so they refuse
 * the same paths for the same reasons. Plain handles are used throughout, so each way out after a
 * successful open must close the handle or pass it on.
 */
#include "core/io/RegularFile.h"

#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cstdint>

namespace regularfile {

namespace {

Contents failed(FileProblem problem)
{
    return Contents{{}, problem};
}

// The file opened for reading, or why not; the handle is the caller's to close.
HANDLE openHandle(const std::filesystem::path& path, std::size_t limit, FileProblem& problem)
{
    // Sharing everything lets other processes write, rename or delete the file while it is being
    // read here.
    const HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                    nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        // Windows answers a folder's name with "access denied".
        problem = fileproblem::lastSystemError();
        // Asked only after the last error has been taken, since this call can overwrite it. For a
        // reader, a file in an absent folder is just absent, so NoFolder becomes Missing below.
        const DWORD attributes = GetFileAttributesW(path.c_str());
        if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY))
            problem = FileProblem::NotAFile;
        else if (problem == FileProblem::NoFolder)
            problem = FileProblem::Missing;
        return INVALID_HANDLE_VALUE;
    }
    problem = FileProblem::None;
    // Pipes, consoles and some devices open without an error, so their kind has to be asked for.
    if (GetFileType(file) != FILE_TYPE_DISK)
        problem = FileProblem::NotAFile;
    // Refused unread: on a slow share even reading up to the limit takes its time.
    LARGE_INTEGER size{};
    if (problem == FileProblem::None && GetFileSizeEx(file, &size) &&
        static_cast<unsigned long long>(size.QuadPart) > limit)
        problem = FileProblem::TooLarge;
    if (problem == FileProblem::None)
        return file;
    CloseHandle(file);
    return INVALID_HANDLE_VALUE;
}

} // namespace

Opened open(const std::filesystem::path& path, std::size_t limit)
{
    FileProblem problem = FileProblem::None;
    const HANDLE file = openHandle(path, limit, problem);
    if (file == INVALID_HANDLE_VALUE)
        return Opened{-1, problem};
    // On success the descriptor owns the handle, and closing the one closes the other; on failure
    // the handle is still ours to close. Binary mode keeps the C library from changing line
    // breaks.
    const int descriptor = _open_osfhandle(reinterpret_cast<intptr_t>(file), _O_RDONLY | _O_BINARY);
    if (descriptor < 0) {
        CloseHandle(file);
        return Opened{-1, FileProblem::Other};
    }
    return Opened{descriptor, FileProblem::None};
}

void close(int descriptor)
{
    _close(descriptor);
}

Contents read(const std::filesystem::path& path, std::size_t limit)
{
    FileProblem problem = FileProblem::None;
    const HANDLE file = openHandle(path, limit, problem);
    if (file == INVALID_HANDLE_VALUE)
        return failed(problem);
    Contents contents;
    char buffer[16384];
    for (;;) {
        DWORD count = 0;
        if (!ReadFile(file, buffer, sizeof buffer, &count, nullptr)) {
            // The error is taken before CloseHandle can overwrite it, and the bytes read so far
            // are dropped.
            const FileProblem failure = fileproblem::lastSystemError();
            CloseHandle(file);
            return failed(failure);
        }
        if (count == 0)
            break;
        contents.bytes.append(buffer, count);
        // Counted again, as the file may have grown since its size was asked.
        if (contents.bytes.size() > limit) {
            CloseHandle(file);
            return failed(FileProblem::TooLarge);
        }
    }
    CloseHandle(file);
    return contents;
}

} // namespace regularfile
