#pragma once

#include "core/io/FileProblem.h"

#include <cstddef>
#include <filesystem>
#include <string>

// Reading a file that may be anything: the settings path can hold a folder, a FIFO or a device
// as well as a file, and a read must neither block nor fail on them, nor read without end.
namespace regularfile {

struct Contents {
    std::string bytes;
    FileProblem problem = FileProblem::None;
};

// The whole contents of a regular file (after following links) of at most `limit` bytes, or why
// there are none: Missing for an absent path (its folder a file included), NotAFile for anything that is not a regular
// file (opened without waiting for a writer), TooLarge past the limit, unread where its size says so and else read no
// further than it.
Contents read(const std::filesystem::path& path, std::size_t limit);

struct Opened {
    int descriptor = -1; // the C library's, the caller's to close
    FileProblem problem = FileProblem::None;
};

// The same file opened for reading, as read() finds it, and not read: for a reader that takes it
// a piece at a time (a photo of many megabytes). TooLarge where its size passes the limit.
Opened open(const std::filesystem::path& path, std::size_t limit);
// Closes a descriptor that open() gave, where nothing took it over.
void close(int descriptor);

} // namespace regularfile
