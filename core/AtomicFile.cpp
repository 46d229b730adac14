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

// New files are named after the file they replace, with this mark and a unique ending.
constexpr char newFileMark[] = ".new-";

[[noreturn]] void fail(const std::string& what)
{
    throw std::runtime_error(what);
}

// New files of saves that were cut short (the program killed between naming the new file and
// renaming it) are removed by the next save.
void removeLeftovers(const std::filesystem::path& target)
{
    const std::string prefix = target.filename().string() + newFileMark;
    std::error_code error;
    const std::filesystem::path folder = target.parent_path().empty() ? "." : target.parent_path();
    for (std::filesystem::directory_iterator entry(folder, error), end; !error && entry != end; entry.increment(error)) {
        if (entry->path().filename().string().starts_with(prefix)) {
            std::error_code ignored;
            std::filesystem::remove(entry->path(), ignored);
        }
    }
}

#ifdef _WIN32

class TemporaryFile {
public:
    explicit TemporaryFile(const std::filesystem::path& target)
    {
        static unsigned counter = 0;
        for (int attempt = 0; attempt < 100 && handle == INVALID_HANDLE_VALUE; ++attempt) {
            name = target;
            name += std::filesystem::path(newFileMark).native() + std::to_wstring(GetCurrentProcessId()) + L"-" + std::to_wstring(++counter);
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

// The new file. Where the system allows, it has no name until it is complete, so that a
// crash while writing leaves nothing behind; it is named just before the rename.
class TemporaryFile {
public:
    explicit TemporaryFile(const std::filesystem::path& target)
    {
#ifdef O_TMPFILE
        const std::filesystem::path folder = target.parent_path().empty() ? "." : target.parent_path();
        descriptor = open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
        if (descriptor >= 0)
            return;
#endif
        std::string pattern = target.string() + newFileMark + "XXXXXX";
        descriptor = mkstemp(pattern.data());
        if (descriptor < 0)
            fail(systemError("cannot create a new file beside " + target.string()));
        name = pattern;
    }
    ~TemporaryFile()
    {
        close();
        if (!committed && !name.empty())
            unlink(name.c_str());
    }
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;

    void write(std::string_view contents, mode_t mode)
    {
        if (fchmod(descriptor, mode) != 0)
            fail(systemError("cannot set the mode of the new file"));
        while (!contents.empty()) {
            const ssize_t written = ::write(descriptor, contents.data(), contents.size());
            if (written < 0 && errno == EINTR)
                continue;
            if (written <= 0)
                fail(systemError("cannot write the new file"));
            contents.remove_prefix(static_cast<std::size_t>(written));
        }
        if (fsync(descriptor) != 0)
            fail(systemError("cannot flush the new file"));
    }

    void moveOver(const std::filesystem::path& target)
    {
        if (name.empty())
            giveName(target);
        const int closed = ::close(descriptor);
        descriptor = -1;
        if (closed != 0)
            fail(systemError("cannot close " + name));
        if (rename(name.c_str(), target.c_str()) != 0)
            fail(systemError("cannot replace " + target.string()));
        committed = true;
        syncFolder(target.parent_path());
    }

private:
    void giveName(const std::filesystem::path& target)
    {
        static unsigned counter = 0;
        const std::string wanted = target.string() + newFileMark + std::to_string(getpid()) + "-" + std::to_string(++counter);
        const std::string self = "/proc/self/fd/" + std::to_string(descriptor);
        if (linkat(AT_FDCWD, self.c_str(), AT_FDCWD, wanted.c_str(), AT_SYMLINK_FOLLOW) != 0)
            fail(systemError("cannot name the new file " + wanted));
        name = wanted;
    }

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
    removeLeftovers(path);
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
