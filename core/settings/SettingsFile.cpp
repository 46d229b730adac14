/*
 * Ties the path, fixed at construction, and the shared section name to a ProfileFile, which does
 * the writing and receives the gate unchanged.
 */
#include "core/settings/SettingsFile.h"

#include "core/io/ProgramFolder.h"
#include "core/settings/SettingsKeys.h"

SettingsFile::SettingsFile() : SettingsFile(defaultPath())
{}

SettingsFile::SettingsFile(std::filesystem::path path) : file(std::move(path))
{}

std::filesystem::path SettingsFile::defaultPath()
{
    return programfolder::path() / "zy" / "opt.ini";
}

void SettingsFile::write(const ProfileFile::Values& values, CommitGate* gate) const
{
    file.writeStrings(settingskeys::section, values, gate);
}
