#include "core/settings/SettingsFile.h"

#include "core/text/IntegerText.h"
#include "core/io/ProgramFolder.h"

namespace {

constexpr std::string_view section = "canshu";

} // namespace

SettingsFile::SettingsFile() : SettingsFile(defaultPath())
{}

SettingsFile::SettingsFile(std::filesystem::path path) : file(std::move(path))
{}

std::filesystem::path SettingsFile::defaultPath()
{
    return programfolder::path() / "zy" / "opt.ini";
}

std::string SettingsFile::read(std::string_view key) const
{
    return file.readString(section, key, key);
}

std::int32_t SettingsFile::readNumber(std::string_view key) const
{
    return integertext::toInt32(read(key));
}

void SettingsFile::write(const ProfileFile::Values& values, CommitGate* gate) const
{
    file.writeStrings(section, values, gate);
}
