/*
 * Sorts the thread's last Windows error, so it must run before another system call overwrites it.
 */
#include "core/io/FileProblem.h"

#include <windows.h>

FileProblem fileproblem::lastSystemError()
{
    switch (GetLastError()) {
    case ERROR_FILE_NOT_FOUND: return FileProblem::Missing;
    // When reading, regularfile turns this NoFolder into Missing.
    case ERROR_PATH_NOT_FOUND:
    case ERROR_BAD_NETPATH: return FileProblem::NoFolder;
    case ERROR_DIRECTORY: return FileProblem::NotAFile;
    case ERROR_ACCESS_DENIED:
    // A file that another process holds open or locked counts as one the user may not use.
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION: return FileProblem::NoPermission;
    case ERROR_WRITE_PROTECT: return FileProblem::ReadOnly;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL: return FileProblem::DiskFull;
    case ERROR_FILE_TOO_LARGE: return FileProblem::TooLarge;
    default: return FileProblem::Other;
    }
}
