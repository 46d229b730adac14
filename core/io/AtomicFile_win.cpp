/*
 * Replaces a file by writing its new contents to a temporary file, flushing that to disk and
 * renaming it over the target, which keeps its old contents until the rename. writeOver runs the
 * steps in order, and the TemporaryFile it holds on the stack deletes its file on the way out
 * unless moveOver has succeeded. The other functions serve file names that carry a process id:
 * they give this process's id, tell whether another still runs, and remove a leftover file.
 */
#include "core/io/AtomicFile_p.h"

#include "core/io/PathText.h"

#include <windows.h>

#include <algorithm>

namespace atomicfile::internal {

void failWithSystemError(const std::string& what)
{
    const DWORD error = GetLastError();
    const FileProblem problem = fileproblem::lastSystemError();
    fail(problem, what + ": error " + std::to_string(error));
}

unsigned long currentProcess()
{
    return GetCurrentProcessId();
}

bool isRunning(unsigned long process)
{
    const HANDLE handle = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, static_cast<DWORD>(process));
    // Being denied access shows that a process with this id exists; other errors count as not
    // running.
    if (!handle)
        return GetLastError() == ERROR_ACCESS_DENIED;
    DWORD code = 0;
    // A process that has ended can still be opened while someone holds a handle to it, so its exit
    // code decides.
    const bool running = GetExitCodeProcess(handle, &code) && code == STILL_ACTIVE;
    CloseHandle(handle);
    return running;
}

// A new file still being written is open without sharing, and the system refuses to delete it.
void removeIfAbandoned(const std::filesystem::path& path)
{
    DeleteFileW(path.c_str());
}

namespace {

class TemporaryFile {
public:
    explicit TemporaryFile(const std::filesystem::path& target)
    {
        // Only a name already taken leads to another try, up to 100 of them; CREATE_NEW fails on
        // such a name and never opens the file behind it.
        for (int attempt = 0; attempt < 100 && handle == INVALID_HANDLE_VALUE; ++attempt) {
            name = newFileName(target, currentProcess());
            handle = CreateFileW(name.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
            if (handle == INVALID_HANDLE_VALUE && GetLastError() != ERROR_FILE_EXISTS)
                break;
        }
        if (handle == INVALID_HANDLE_VALUE)
            failWithSystemError("cannot create a new file beside " + pathtext::utf8(target));
    }
    ~TemporaryFile()
    {
        // The handle goes first, because the file cannot be deleted while it is open without
        // sharing.
        close();
        if (!committed)
            DeleteFileW(name.c_str());
    }
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;

    void write(std::string_view contents)
    {
        while (!contents.empty()) {
            DWORD written = 0;
            // WriteFile takes a 32-bit length, so the contents go out in pieces of at most 1 MiB:
            // 2.5 MiB takes at least three writes.
            const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(contents.size(), 1 << 20));
            if (!WriteFile(handle, contents.data(), chunk, &written, nullptr) || written == 0)
                failWithSystemError("cannot write " + pathtext::utf8(name));
            contents.remove_prefix(written);
        }
        // Flushed before the rename, so that the target's name does not come to stand for data not
        // yet on the disk. The file is then closed, as an open handle without sharing would block
        // the rename.
        if (!FlushFileBuffers(handle))
            failWithSystemError("cannot flush " + pathtext::utf8(name));
        close();
    }

    void moveOver(const std::filesystem::path& target)
    {
        if (!MoveFileExW(name.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
            failWithSystemError("cannot replace " + pathtext::utf8(target));
        committed = true;
    }

private:
    void close()
    {
        if (handle != INVALID_HANDLE_VALUE)
            CloseHandle(handle);
        handle = INVALID_HANDLE_VALUE;
    }

    std::filesystem::path name;
    HANDLE handle = INVALID_HANDLE_VALUE;
    bool committed = false;
};

void checkReplaceable(const std::filesystem::path& path)
{
    const DWORD attributes = GetFileAttributesW(path.c_str());
    // A target that cannot be found is no obstacle: the rename then simply gives the new file its
    // name.
    if (attributes == INVALID_FILE_ATTRIBUTES)
        return;
    if (attributes & FILE_ATTRIBUTE_DIRECTORY)
        fail(FileProblem::NotAFile, pathtext::utf8(path) + " is a folder");
    if (attributes & FILE_ATTRIBUTE_READONLY)
        fail(FileProblem::ReadOnly, pathtext::utf8(path) + " is read-only");
}

} // namespace

void writeOver(const std::filesystem::path& target, std::string_view contents, CommitGate* gate)
{
    checkReplaceable(target);
    TemporaryFile file(target);
    file.write(contents);
    // The gate comes after the slow writing and before the one step that changes the target.
    enterGate(gate);
    file.moveOver(target);
}

} // namespace atomicfile::internal
