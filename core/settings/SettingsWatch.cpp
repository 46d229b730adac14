#include "core/settings/SettingsWatch.h"

#include "core/image/SchoolPictureName.h"
#include "core/io/AtomicFile.h"
#include "core/io/FileError.h"
#include "core/io/RegularFile.h"
#include "core/settings/ProfileFile.h"

#include <algorithm>
#include <system_error>
#include <utility>

namespace fs = std::filesystem;

SettingsWatch::SettingsWatch(SettingsPlace where, const DateTimeFormat& userForms, std::string shownBytes)
    : place(std::move(where)), forms(userForms), inUse(std::move(shownBytes))
{}

SettingsWatch::Seen SettingsWatch::look()
{
    Seen seen;
    lookAtSettings(seen);
    seen.picturesChanged = lookAtPictures();
    return seen;
}

Settings SettingsWatch::standIn(const SettingsPlace& place, const Settings& local, std::string_view shipped,
                                const DateTimeFormat& forms)
{
    regularfile::Contents contents = regularfile::read(place.copiedSettingsFile(), ProfileFile::maxFileBytes);
    if (contents.problem == FileProblem::None) {
        Settings copy(place.copiedSettingsFile(), std::move(contents.bytes));
        if (!copy.unusableKey(forms))
            return copy;
    }
    if (!local.unusableKey(forms))
        return local;
    return Settings(local.path(), std::string(shipped));
}

std::optional<SettingsWatch::Stamp> SettingsWatch::stampOf(const fs::path& path)
{
    std::error_code error;
    const std::uintmax_t size = fs::file_size(path, error);
    if (error)
        return std::nullopt;
    const fs::file_time_type modified = fs::last_write_time(path, error);
    if (error)
        return std::nullopt;
    return Stamp{path, size, modified};
}

// The file is read again only once it has changed. One that cannot be read now (the folder
// cannot be reached, the file is being replaced) is tried again at the next look.
void SettingsWatch::lookAtSettings(Seen& seen)
{
    const fs::path path = place.settingsFile();
    const std::optional<Stamp> stamp = stampOf(path);
    if (!stamp)
        return;
    if (stamp == settingsStamp) {
        // Unchanged since the last look: not caught in the middle of a save, but edited so.
        if (unusableBytes && unusableBytes != reportedBytes && !place.isShared()) {
            reportedBytes = unusableBytes;
            seen.unusable = Settings(path, *unusableBytes);
            seen.unusableKey = seen.unusable->unusableKey(forms);
        }
        return;
    }
    regularfile::Contents contents = regularfile::read(path, ProfileFile::maxFileBytes);
    if (contents.problem != FileProblem::None)
        return;
    settingsStamp = stamp;
    takeSettings(Settings(path, std::move(contents.bytes)), seen);
}

void SettingsWatch::takeSettings(Settings settings, Seen& seen)
{
    unusableBytes.reset();
    if (settings.contents() == inUse)
        return;
    if (settings.unusableKey(forms)) {
        unusableBytes = settings.contents();
        return;
    }
    inUse = settings.contents();
    if (place.isShared())
        keepCopy(settings);
    seen.settings = std::move(settings);
}

void SettingsWatch::keepCopy(const Settings& settings) const
{
    std::error_code error;
    fs::create_directory(place.copyFolder(), error);
    try {
        atomicfile::replace(place.copiedSettingsFile(), settings.contents());
    } catch (const FileError&) {
        // The shared folder still gives the settings; only a start without it goes without them.
    }
}

// A folder that cannot be listed (a share out of reach) leaves the picture shown as it is.
bool SettingsWatch::lookAtPictures()
{
    std::error_code error;
    const fs::path folder = place.pictureFolder();
    if (!fs::is_directory(folder, error))
        return false;
    std::vector<Stamp> pictures;
    for (const fs::path& path : schoolpicturename::inFolder(folder)) {
        if (const std::optional<Stamp> stamp = stampOf(path))
            pictures.push_back(*stamp);
    }
    if (pictures == pictureStamps)
        return false;
    const bool first = !pictureStamps;
    pictureStamps = pictures;
    if (place.isShared())
        return copyPictures(pictures);
    return !first;
}

// The copies keep the shared files' times, so that a start finds them current without copying.
bool SettingsWatch::copyPictures(const std::vector<Stamp>& pictures) const
{
    std::error_code error;
    const fs::path folder = place.copyFolder();
    fs::create_directory(folder, error);
    bool changed = false;
    for (const fs::path& copied : schoolpicturename::inFolder(folder)) {
        const bool shared = std::any_of(pictures.begin(), pictures.end(), [&](const Stamp& picture) {
            return picture.path.filename() == copied.filename();
        });
        if (!shared && fs::remove(copied, error))
            changed = true;
    }
    for (const Stamp& picture : pictures) {
        const fs::path copied = folder / picture.path.filename();
        const std::optional<Stamp> copiedStamp = stampOf(copied);
        if (copiedStamp && copiedStamp->size == picture.size && copiedStamp->modified == picture.modified)
            continue;
        // Only a file is copied: reading a pipe of that name would wait for a writer for good.
        if (!fs::is_regular_file(picture.path, error))
            continue;
        fs::path part = copied;
        part += ".part";
        if (fs::copy_file(picture.path, part, fs::copy_options::overwrite_existing, error))
            fs::last_write_time(part, picture.modified, error);
        if (!error)
            fs::rename(part, copied, error);
        if (error)
            fs::remove(part, error);
        else
            changed = true;
    }
    return changed;
}
