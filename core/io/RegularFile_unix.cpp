/*
 * Opens a path without waiting, checks that it is a regular file within the limit, and reads it to
 * its end or hands over the descriptor. read() starts with open(), so both refuse the same paths
 * for the same reasons. A Descriptor closes the file on each way out, until open() takes the value
 * from it for the caller.
 */
#include "core/io/RegularFile.h"

#include <cerrno>
#include <cstdint>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <utility>

namespace regularfile {

namespace {

class Descriptor {
public:
    explicit Descriptor(int opened) : value(opened) {}
    ~Descriptor()
    {
        if (value >= 0)
            ::close(value);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;

    int value;
};

Contents failed(FileProblem problem)
{
    return Contents{{}, problem};
}

} // namespace

Opened open(const std::filesystem::path& path, std::size_t limit)
{
    // Without O_NONBLOCK, opening a FIFO waits for a writer.
    Descriptor file(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (file.value < 0) {
        // Told apart first, because lastSystemError would call both of these NoFolder.
        if (errno == ENOENT || errno == ENOTDIR)
            return Opened{-1, FileProblem::Missing};
        const FileProblem problem = fileproblem::lastSystemError();
        return Opened{-1, problem == FileProblem::Other ? FileProblem::NotAFile : problem};
    }
    struct stat status {};
    // Asks about the open descriptor and not the path, so the file checked is the one that gets
    // read even if the path is replaced meanwhile.
    if (fstat(file.value, &status) != 0 || !S_ISREG(status.st_mode))
        return Opened{-1, FileProblem::NotAFile};
    // Refused unread: on a slow share even reading up to the limit takes its time.
    if (static_cast<std::uintmax_t>(status.st_size) > limit)
        return Opened{-1, FileProblem::TooLarge};
    // Leaves -1 behind, so that the destructor does not close what the caller now owns.
    return Opened{std::exchange(file.value, -1), FileProblem::None};
}

void close(int descriptor)
{
    ::close(descriptor);
}

Contents read(const std::filesystem::path& path, std::size_t limit)
{
    const Opened opened = open(path, limit);
    if (opened.problem != FileProblem::None)
        return failed(opened.problem);
    const Descriptor file(opened.descriptor);
    Contents contents;
    char buffer[16384];
    for (;;) {
        const ssize_t count = ::read(file.value, buffer, sizeof buffer);
        if (count == 0)
            return contents;
        // A signal came before any data was read; nothing is lost by trying again.
        if (count < 0 && errno == EINTR)
            continue;
        if (count < 0)
            return failed(fileproblem::lastSystemError());
        contents.bytes.append(buffer, static_cast<std::size_t>(count));
        // Counted again, as the file may have grown since it was opened. Exactly the limit still
        // passes.
        if (contents.bytes.size() > limit)
            return failed(FileProblem::TooLarge);
    }
}

} // namespace regularfile
