/*
 * Sorts a standard library error by portable conditions, which match each system's own codes, into
 * what the user can mend.
 */
#include "core/io/FileProblem.h"

FileProblem fileproblem::fromErrorCode(const std::error_code& error)
{
    // A file standing where a folder was to be made also leaves that folder missing, hence
    // file_exists.
    if (error == std::errc::no_such_file_or_directory || error == std::errc::not_a_directory ||
        error == std::errc::file_exists)
        return FileProblem::NoFolder;
    if (error == std::errc::is_a_directory)
        return FileProblem::NotAFile;
    if (error == std::errc::permission_denied || error == std::errc::operation_not_permitted)
        return FileProblem::NoPermission;
    if (error == std::errc::read_only_file_system)
        return FileProblem::ReadOnly;
    if (error == std::errc::no_space_on_device)
        return FileProblem::DiskFull;
    return FileProblem::Other;
}
