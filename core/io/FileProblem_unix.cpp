/*
 * Sorts errno, so it must run before another call changes it.
 */
#include "core/io/FileProblem.h"

#include <cerrno>

FileProblem fileproblem::lastSystemError()
{
    switch (errno) {
    // ENOENT counts as a missing folder; regularfile::open reports an absent file as Missing
    // before it asks here.
    case ENOENT:
    case ENOTDIR: return FileProblem::NoFolder;
    case EISDIR:
    case ENXIO:
    case ENODEV: return FileProblem::NotAFile;
    case EACCES:
    case EPERM: return FileProblem::NoPermission;
    case EROFS:
    case ETXTBSY: return FileProblem::ReadOnly;
    case ENOSPC:
    case EDQUOT: return FileProblem::DiskFull;
    case EFBIG: return FileProblem::TooLarge;
    default: return FileProblem::Other;
    }
}
