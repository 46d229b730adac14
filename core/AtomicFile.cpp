#include "core/AtomicFile.h"

#include <stdexcept>
#include <string>

#ifdef _WIN32
#include <algorithm>
#include <windows.h>
#else
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace atomicfile {

namespace {

[[noreturn]] void fail(const std::string& what)
{
    throw std::runtime_error(what);
}

#ifdef _WIN32

class TemporaryFile {
public:
    explicit TemporaryFile(const std::filesystem::path& target)
    {
        static unsigned counter = 0;
        for (int attempt = 0; attempt < 100 && handle == INVALID_HANDLE_VALUE; ++attempt) {
            name = target;
            name += L".new-" + std::to_wstring(GetCurrentProcessId()) + L"-" + std::to_wstring(++counter);
            handle = CreateFileW(name.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
            if (handle == INVALID_HANDLE_VALUE && GetLastError() != ERROR_FILE_EXISTS)
                break;
        }
        if (handle == INVALID_HANDLE_VALUE)
            fail("cannot create a new file beside " + target.string());
    }
    ~TemporaryFile()
    {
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
            const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(contents.size(), 1 << 20));
            if (!WriteFile(handle, contents.data(), chunk, &written, nullptr) || written == 0)
                fail("cannot write " + name.string());
            contents.remove_prefix(written);
        }
        if (!FlushFileBuffers(handle))
            fail("cannot flush " + name.string());
        close();
    }

    void moveOver(const std::filesystem::path& target)
    {
        if (!MoveFileExW(name.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
            fail("cannot replace " + target.string());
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
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_DIRECTORY)))
        fail(path.string() + " is read-only");
}

#else

std::string systemError(const std::string& what)
{
    return what + ": " + std::strerror(errno);
}

class TemporaryFile {
public:
    explicit TemporaryFile(const std::filesystem::path& target)
    {
        std::string pattern = target.string() + ".new-XXXXXX";
        descriptor = mkstemp(pattern.data());
        if (descriptor < 0)
            fail(systemError("cannot create a new file beside " + target.string()));
        name = pattern;
    }
    ~TemporaryFile()
    {
        close();
        if (!committed)
            unlink(name.c_str());
    }
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;

    void write(std::string_view contents, mode_t mode)
    {
        if (fchmod(descriptor, mode) != 0)
            fail(systemError("cannot set the mode of " + name));
        while (!contents.empty()) {
            const ssize_t written = ::write(descriptor, contents.data(), contents.size());
            if (written < 0 && errno == EINTR)
                continue;
            if (written <= 0)
                fail(systemError("cannot write " + name));
            contents.remove_prefix(static_cast<std::size_t>(written));
        }
        if (fsync(descriptor) != 0)
            fail(systemError("cannot flush " + name));
        const int closed = ::close(descriptor);
        descriptor = -1;
        if (closed != 0)
            fail(systemError("cannot close " + name));
    }

    void moveOver(const std::filesystem::path& target)
    {
        if (rename(name.c_str(), target.c_str()) != 0)
            fail(systemError("cannot replace " + target.string()));
        committed = true;
        syncFolder(target.parent_path());
    }

private:
    void close()
    {
        if (descriptor >= 0)
            ::close(descriptor);
        descriptor = -1;
    }

    // Makes the rename itself durable; the new contents are already on disk.
    static void syncFolder(const std::filesystem::path& folder)
    {
        const int folderDescriptor = open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY);
        if (folderDescriptor >= 0) {
            fsync(folderDescriptor);
            ::close(folderDescriptor);
        }
    }

    std::string name;
    int descriptor = -1;
    bool committed = false;
};

// The mode the new file takes: the old file's, or the usual one for a new file.
mode_t checkReplaceable(const std::filesystem::path& path)
{
    struct stat status {};
    if (stat(path.c_str(), &status) != 0)
        return 0644;
    if (!S_ISREG(status.st_mode))
        fail(path.string() + " is not a file");
    // A rename would replace a read-only file, even for root: honour the file's own protection.
    if ((status.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0)
        fail(path.string() + " is read-only");
    return status.st_mode & 07777;
}

#endif

} // namespace

void replace(const std::filesystem::path& path, std::string_view contents)
{
#ifdef _WIN32
    checkReplaceable(path);
    TemporaryFile file(path);
    file.write(contents);
#else
    const mode_t mode = checkReplaceable(path);
    TemporaryFile file(path);
    file.write(contents, mode);
#endif
    file.moveOver(path);
}

} // namespace atomicfile
