#include "core/io/RegularFile.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace regularfile {

namespace {

class Descriptor {
public:
    explicit Descriptor(int opened) : value(opened) {}
    ~Descriptor()
    {
        if (value >= 0)
            close(value);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;

    int value;
};

} // namespace

std::optional<std::string> read(const std::filesystem::path& path)
{
    // Without O_NONBLOCK, opening a FIFO waits for a writer.
    const Descriptor file(open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (file.value < 0)
        return std::nullopt;
    struct stat status {};
    if (fstat(file.value, &status) != 0 || !S_ISREG(status.st_mode))
        return std::nullopt;
    std::string contents;
    char buffer[16384];
    for (;;) {
        const ssize_t count = ::read(file.value, buffer, sizeof buffer);
        if (count == 0)
            return contents;
        if (count < 0 && errno == EINTR)
            continue;
        if (count < 0)
            return std::nullopt;
        contents.append(buffer, static_cast<std::size_t>(count));
    }
}

} // namespace regularfile
