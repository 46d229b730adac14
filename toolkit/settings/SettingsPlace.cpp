#include "toolkit/settings/SettingsPlace.h"

#include "core/io/PathText.h"
#include "core/settings/SettingsKeys.h"
#include "core/text/Ascii.h"
#include "core/text/Text.h"

#include <string>

namespace {

// The path as written in the file, in UTF-8; a relative one counts from the program's folder, as
// everything else beside it does, never from the working folder.
std::filesystem::path folderNamed(std::string text, const Settings& local)
{
    const std::u8string utf8(text.begin(), text.end());
    std::filesystem::path folder(utf8);
    // Not is_relative(): the standard library for Windows does not take \\server for a root.
    if (!folder.has_root_directory() && !folder.has_root_name())
        folder = local.path().parent_path().parent_path() / folder;
    // A line that names the shared settings file itself means its folder.
    if (ascii::equalIgnoringCase(pathtext::utf8(folder.filename()), "opt.ini"))
        folder = folder.parent_path();
    return folder;
}

// Each reading of the line that names a folder.
std::vector<std::filesystem::path> readingsOfTheLine(const Settings& local)
{
    std::vector<std::filesystem::path> folders;
    for (const std::string& reading : local.readings(settingskeys::sharedFolder)) {
        std::string text = text::trim(reading);
        if (!text.empty())
            folders.push_back(folderNamed(std::move(text), local));
    }
    return folders;
}

} // namespace

SettingsPlace::SettingsPlace(const Settings& local)
    : m_localFile(local.path()), m_sharedFolderReadings(readingsOfTheLine(local))
{
    if (!m_sharedFolderReadings.empty())
        m_sharedFolder = m_sharedFolderReadings.front();
}

void SettingsPlace::chooseSharedFolder(const std::filesystem::path& folder)
{
    m_sharedFolder = folder;
}

std::filesystem::path SettingsPlace::settingsFile() const
{
    return isShared() ? sharedFolder() / "opt.ini" : m_localFile;
}

std::filesystem::path SettingsPlace::pictureFolder() const
{
    return isShared() ? sharedFolder() : m_localFile.parent_path();
}

std::filesystem::path SettingsPlace::copyFolder() const
{
    return m_localFile.parent_path() / "gongxiang";
}
