#include "core/AtomicFile.h"

#include <algorithm>
#include <atomic>
#include <optional>
#include <stdexcept>
#include <string>

#ifdef _WIN32
#include <windows.h>
#else
#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace atomicfile {

namespace {

// New files are named after the file they replace, with this mark, the saving process and a count.
constexpr char newFileMark[] = ".new-";

[[noreturn]] void fail(const std::string& what)
{
    throw std::runtime_error(what);
}

std::filesystem::path newFileName(const std::filesystem::path& target, unsigned long process)
{
    static std::atomic<unsigned> count = 0;
    std::filesystem::path name = target;
    name += newFileMark + std::to_string(process) + "-" + std::to_string(++count);
    return name;
}

bool isNumber(std::string_view text)
{
    return !text.empty() && text.size() <= 10 &&
        std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// The process whose new file this name is, when it is one: digits, a hyphen and digits after the
// mark. Other names, a user's "opt.ini.new-backup" say, are nobody's new file.
std::optional<unsigned long> savingProcess(std::string_view name, const std::filesystem::path& target)
{
    const std::string prefix = target.filename().string() + newFileMark;
    if (!name.starts_with(prefix))
        return std::nullopt;
    const std::string_view ending = name.substr(prefix.size());
    const std::size_t hyphen = ending.find('-');
    if (hyphen == std::string_view::npos || !isNumber(ending.substr(0, hyphen)) || !isNumber(ending.substr(hyphen + 1)))
        return std::nullopt;
    return std::stoul(std::string(ending.substr(0, hyphen)));
}

// The file a path names, its symbolic links followed, so that a save replaces the file a link
// points to (one settings file shared by several screens) and the link stays.
std::filesystem::path linkTarget(const std::filesystem::path& path)
{
    std::filesystem::path target = path;
    for (int links = 0; std::filesystem::is_symlink(target); ++links) {
        if (links == 40)
            fail("too many symbolic links at " + path.string());
        const std::filesystem::path next = std::filesystem::read_symlink(target);
        target = next.is_absolute() ? next : target.parent_path() / next;
    }
    return target;
}

#ifdef _WIN32

unsigned long currentProcess()
{
    return GetCurrentProcessId();
}

bool isRunning(unsigned long process)
{
    const HANDLE handle = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, static_cast<DWORD>(process));
    if (!handle)
        return GetLastError() == ERROR_ACCESS_DENIED;
    DWORD code = 0;
    const bool running = GetExitCodeProcess(handle, &code) && code == STILL_ACTIVE;
    CloseHandle(handle);
    return running;
}

// A new file still being written is open without sharing, and the system refuses to delete it.
void removeIfAbandoned(const std::filesystem::path& path)
{
    DeleteFileW(path.c_str());
}

class TemporaryFile {
public:
    explicit TemporaryFile(const std::filesystem::path& target)
    {
        for (int attempt = 0; attempt < 100 && handle == INVALID_HANDLE_VALUE; ++attempt) {
            name = newFileName(target, currentProcess());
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

unsigned long currentProcess()
{
    return static_cast<unsigned long>(getpid());
}

bool isRunning(unsigned long process)
{
    return ::kill(static_cast<pid_t>(process), 0) == 0 || errno == EPERM;
}

// A new file is locked from its creation until it has been renamed: one that can be locked is no
// longer being written, also by a process this one cannot see (another machine, another
// container).
void removeIfAbandoned(const std::filesystem::path& path)
{
    const int descriptor = open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (descriptor < 0)
        return;
    if (flock(descriptor, LOCK_EX | LOCK_NB) == 0)
        unlink(path.c_str());
    ::close(descriptor);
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
#endif
        for (int attempt = 0; attempt < 100 && descriptor < 0; ++attempt) {
            name = newFileName(target, currentProcess());
            descriptor = open(name.c_str(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, 0600);
            if (descriptor < 0 && errno != EEXIST)
                break;
        }
        if (descriptor < 0) {
            name.clear();
            fail(systemError("cannot create a new file beside " + target.string()));
        }
        if (flock(descriptor, LOCK_EX) != 0) {
            const std::string error = systemError("cannot lock the new file");
            discard();
            fail(error);
        }
    }
    ~TemporaryFile()
    {
        if (!committed)
            discard();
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

    // Renamed while still open and locked, so that no other save takes it for a leftover.
    void moveOver(const std::filesystem::path& target)
    {
        if (name.empty())
            giveName(target);
        if (rename(name.c_str(), target.c_str()) != 0)
            fail(systemError("cannot replace " + target.string()));
        committed = true;
        close();
        syncFolder(target.parent_path());
    }

private:
    void giveName(const std::filesystem::path& target)
    {
        const std::string wanted = newFileName(target, currentProcess()).string();
        const std::string self = "/proc/self/fd/" + std::to_string(descriptor);
        if (linkat(AT_FDCWD, self.c_str(), AT_FDCWD, wanted.c_str(), AT_SYMLINK_FOLLOW) != 0)
            fail(systemError("cannot name the new file " + wanted));
        name = wanted;
    }

    void discard()
    {
        if (!name.empty())
            unlink(name.c_str());
        close();
    }

    // The contents were flushed before the rename: a failing close loses nothing.
    void close()
    {
        if (descriptor >= 0)
            ::close(descriptor);
        descriptor = -1;
    }

    // Makes the rename itself durable; the new contents are already on disk.
    static void syncFolder(const std::filesystem::path& folder)
    {
        const int folderDescriptor = open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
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

// New files of saves that were cut short (the program killed between naming the new file and
// renaming it) are removed by a later save: only names of ours, of a process that has ended, and
// no longer open for writing, so that a save of another program going on beside this one keeps
// its new file.
void removeLeftovers(const std::filesystem::path& target)
{
    std::error_code error;
    const std::filesystem::path folder = target.parent_path().empty() ? "." : target.parent_path();
    for (std::filesystem::directory_iterator entry(folder, error), end; !error && entry != end;
         entry.increment(error)) {
        const auto process = savingProcess(entry->path().filename().string(), target);
        if (process && *process != currentProcess() && !isRunning(*process))
            removeIfAbandoned(entry->path());
    }
}

} // namespace

void replace(const std::filesystem::path& path, std::string_view contents)
{
    const std::filesystem::path target = linkTarget(path);
    removeLeftovers(target);
#ifdef _WIN32
    checkReplaceable(target);
    TemporaryFile file(target);
    file.write(contents);
#else
    const mode_t mode = checkReplaceable(target);
    TemporaryFile file(target);
    file.write(contents, mode);
#endif
    file.moveOver(target);
}

} // namespace atomicfile
