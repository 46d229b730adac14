/*
 * Follows Linux's link to the running program; read_symlink throws on failure.
 */
#include "core/io/ProgramFolder.h"

std::filesystem::path programfolder::path()
{
    return std::filesystem::read_symlink("/proc/self/exe").parent_path();
}
