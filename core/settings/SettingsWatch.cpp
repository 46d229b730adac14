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

SettingsWatch::SettingsWatch(SettingsPlace where, Judge canBeShown, std::string shownBytes)
    : place(std::move(where)), judge(std::move(canBeShown)), inUse(std::move(shownBytes))
{}

SettingsWatch::Seen SettingsWatch::look()
{
    Seen seen;
    lookAtSettings(seen);
    seen.picturesChanged = lookAtPictures();
    return seen;
}

Settings SettingsWatch::standIn(const SettingsPlace& place, const Settings& local, std::string_view shipped,
                                const Judge& canBeShown)
{
    regularfile::Contents contents = regularfile::read(place.copiedSettingsFile(), ProfileFile::maxFileBytes);
    if (contents.problem == FileProblem::None) {
        Settings copy(place.copiedSettingsFile(), std::move(contents.bytes));
        if (canBeShown(copy))
            return copy;
    }
    if (canBeShown(local))
        return local;
    return Settings(local.path(), std::string(shipped));
}

// The file is read again only once it has changed. One that cannot be read now (the folder
// cannot be reached, the file is being replaced) is tried again at the next look.
void SettingsWatch::lookAtSettings(Seen& seen)
{
    const fs::path path = place.settingsFile();
    const std::optional<FileStamp> stamp = FileStamp::of(path);
    if (!stamp || stamp->folder)
        return;
    if (stamp == settingsStamp) {
        // Unchanged since the last look: not caught in the middle of a save, but edited so.
        if (unusableBytes && unusableBytes != reportedBytes && !place.isShared()) {
            reportedBytes = unusableBytes;
            seen.unusable = Settings(path, *unusableBytes);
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
    if (!judge(settings)) {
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
        // The shared folder still gives the settings; only a start without it goes without them,
        // as it does where zy/gongxiang may not be entered.
    }
}

// A folder that cannot be reached (a share out of reach) leaves the picture shown as it is.
bool SettingsWatch::lookAtPictures()
{
    const std::optional<FileStamp> folder = FileStamp::of(place.pictureFolder());
    if (!folder || !folder->folder)
        return false;
    std::vector<Picture> now = picturesNow(*folder);
    pictureFolderStamp = folder;
    if (now == pictures && !copyFailed)
        return false;
    const bool first = !pictures;
    pictures = now;
    if (place.isShared())
        return copyPicture(now);
    return !first;
}

// The folder is searched again only where it has changed (a picture added, removed or renamed):
// otherwise the pictures it held are looked at, for one written over in place.
std::vector<SettingsWatch::Picture> SettingsWatch::picturesNow(const FileStamp& folder) const
{
    std::vector<fs::path> paths;
    if (pictures && folder == pictureFolderStamp) {
        for (const Picture& known : *pictures)
            paths.push_back(known.path);
    } else {
        paths = schoolpicturename::inFolder(place.pictureFolder());
    }
    std::vector<Picture> now;
    for (const fs::path& path : paths) {
        if (const std::optional<FileStamp> stamp = FileStamp::of(path))
            now.push_back(Picture{path, *stamp});
    }
    return now;
}

// Of the shared pictures, only the one a board would show is copied: the first that is a file
// (reading a pipe of that name would wait for a writer for good) no larger than a picture can be.
// A folder that holds many names of the picture, or one of a gigabyte, fills no board's disk. The
// copy keeps the shared file's time, so that a start finds it current without copying; every other
// copy goes. Whether the copy was made is kept: one that failed is tried again at the next look.
bool SettingsWatch::copyPicture(const std::vector<Picture>& shared)
{
    std::error_code error;
    const fs::path folder = place.copyFolder();
    fs::create_directory(folder, error);
    const auto shown = std::find_if(shared.begin(), shared.end(), [](const Picture& picture) {
        std::error_code notFile;
        return picture.stamp.size <= schoolpicturename::maxBytes && fs::is_regular_file(picture.path, notFile);
    });
    bool changed = false;
    for (const fs::path& copied : schoolpicturename::inFolder(folder)) {
        if ((shown == shared.end() || copied.filename() != shown->path.filename()) && fs::remove(copied, error))
            changed = true;
    }
    copyFailed = false;
    if (shown == shared.end())
        return changed;
    const fs::path copied = folder / shown->path.filename();
    if (FileStamp::of(copied) == shown->stamp)
        return changed;
    fs::path part = copied;
    part += ".part";
    fs::copy_file(shown->path, part, fs::copy_options::overwrite_existing, error);
    const fs::file_time_type written = error ? fs::file_time_type() : fs::last_write_time(shown->path, error);
    if (!error)
        fs::last_write_time(part, written, error);
    if (!error)
        fs::rename(part, copied, error);
    if (error) {
        std::error_code ignored;
        fs::remove(part, ignored);
        copyFailed = true;
        return changed;
    }
    return true;
}
