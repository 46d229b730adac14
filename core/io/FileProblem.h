#pragma once

#include <system_error>

// What kept a file from being read or written, as far as the user can mend it.
enum class FileProblem {
    None,
    Missing,      // nothing at the path
    NoFolder,     // the folder it goes into is not there
    NotAFile,     // a folder, a pipe, a device or a link to one stands at the path
    NoPermission, // the user may not read or write it
    ReadOnly,     // the file, or the disk it is on, takes no writes
    DiskFull,
    TooLarge,    // larger than a file of its kind can be
    Unencodable, // the file's encoding cannot hold the text
    Other,
};

namespace fileproblem {

// The problem behind the system's last error (errno, or GetLastError() on Windows).
FileProblem lastSystemError();
// The problem behind a standard library's error (that of a folder that could not be made, say).
FileProblem fromErrorCode(const std::error_code& error);

} // namespace fileproblem
