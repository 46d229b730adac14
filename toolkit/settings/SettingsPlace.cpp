#include "toolkit/settings/SettingsPlace.h"

#include "core/io/PathText.h"
#include "core/settings/SettingsKeys.h"
#include "core/text/Ascii.h"
#include "core/text/Text.h"

#include <string>

namespace {

// The path as written in the file, in UTF-8; a relative one counts from the program's folder, as
// everything else beside it does, never from the working folder.
std::optional<std::filesystem::path> sharedFolderOf(const Settings& local)
{
    if (!local.holds(settingskeys::sharedFolder))
        return std::nullopt;
    std::string text = text::trim(local.read(settingskeys::sharedFolder));
    if (text.empty())
        return std::nullopt;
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

} // namespace

SettingsPlace::SettingsPlace(const Settings& local) : m_localFile(local.path()), m_sharedFolder(sharedFolderOf(local))
{}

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
