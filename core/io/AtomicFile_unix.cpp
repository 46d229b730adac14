#include "core/io/AtomicFile_p.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace atomicfile::internal {

void failWithSystemError(const std::string& what)
{
    const FileProblem problem = fileproblem::lastSystemError();
    fail(problem, what + ": " + std::strerror(errno));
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

namespace {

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
            failWithSystemError("cannot create a new file beside " + target.string());
        }
        if (flock(descriptor, LOCK_EX) != 0) {
            const FileProblem problem = fileproblem::lastSystemError();
            const std::string error = std::string("cannot lock the new file: ") + std::strerror(errno);
            discard();
            fail(problem, error);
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
            failWithSystemError("cannot set the mode of the new file");
        while (!contents.empty()) {
            const ssize_t written = ::write(descriptor, contents.data(), contents.size());
            if (written < 0 && errno == EINTR)
                continue;
            if (written <= 0)
                failWithSystemError("cannot write the new file");
            contents.remove_prefix(static_cast<std::size_t>(written));
        }
        if (fsync(descriptor) != 0)
            failWithSystemError("cannot flush the new file");
    }

    // Renamed while still open and locked, so that no other save takes it for a leftover.
    void moveOver(const std::filesystem::path& target)
    {
        if (name.empty())
            giveName(target);
        if (rename(name.c_str(), target.c_str()) != 0)
            failWithSystemError("cannot replace " + target.string());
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
            failWithSystemError("cannot name the new file " + wanted);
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
        fail(FileProblem::NotAFile, path.string() + " is not a file");
    // A rename would replace a read-only file, even for root: honour the file's own protection.
    if ((status.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0)
        fail(FileProblem::ReadOnly, path.string() + " is read-only");
    return status.st_mode & 07777;
}

} // namespace

void writeOver(const std::filesystem::path& target, std::string_view contents, CommitGate* gate)
{
    const mode_t mode = checkReplaceable(target);
    TemporaryFile file(target);
    file.write(contents, mode);
    enterGate(gate);
    file.moveOver(target);
}

} // namespace atomicfile::internal
