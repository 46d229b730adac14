#include "toolkit/settings/SettingsWatch.h"

#include "core/image/SchoolPictureName.h"
#include "core/io/RegularFile.h"
#include "core/settings/ProfileFile.h"

#include <utility>

namespace fs = std::filesystem;

SettingsWatch::SettingsWatch(SettingsPlace where, Judge canBeShown, std::string shownBytes)
    : place(std::move(where)), judge(std::move(canBeShown)), inUse(std::move(shownBytes)), m_copy(place.copyFolder())
{}

SettingsWatch::Seen SettingsWatch::look()
{
    Seen seen;
    chooseSharedFolder(seen);
    lookAtSettings(seen);
    seen.pictures = lookAtPictures();
    return seen;
}

// Of the line's readings, the one that names a folder there is, where only one does; until one is
// found, or where several are, the file's own reading.
void SettingsWatch::chooseSharedFolder(Seen& seen)
{
    const std::vector<fs::path>& readings = place.sharedFolderReadings();
    if (sharedFolderChosen || readings.size() < 2)
        return;
    std::vector<fs::path> found;
    for (const fs::path& folder : readings) {
        if (const std::optional<FileStamp> stamp = FileStamp::of(folder); stamp && stamp->folder)
            found.push_back(folder);
    }
    if (found.empty())
        return;
    sharedFolderChosen = true;
    if (found.size() == 1 && found.front() != place.sharedFolder()) {
        place.chooseSharedFolder(found.front());
        seen.sharedFolder = found.front();
    }
}

// The file is read again only once it has changed. One that cannot be read now (the folder
// cannot be reached, the file is being replaced) is tried again at the next look.
void SettingsWatch::lookAtSettings(Seen& seen)
{
    const fs::path path = place.settingsFile();
    const std::optional<FileStamp> stamp = FileStamp::of(path);
    if (!stamp || stamp->folder) {
        if (place.isShared())
            seen.sharedReading = stamp ? FileProblem::NotAFile : fileproblem::lastSystemError();
        return;
    }
    if (stamp == settingsStamp) {
        if (place.isShared()) {
            seen.sharedReading = FileProblem::None;
            seen.refused = refusedShared;
        }
        // Unchanged since the last look: not caught in the middle of a save, but edited so.
        if (unusableBytes && unusableBytes != reportedBytes && !place.isShared()) {
            reportedBytes = unusableBytes;
            seen.unusable = Settings(path, *unusableBytes);
        }
        return;
    }
    regularfile::Contents contents = regularfile::read(path, ProfileFile::maxFileBytes);
    if (place.isShared())
        seen.sharedReading = contents.problem;
    if (contents.problem != FileProblem::None)
        return;
    settingsStamp = stamp;
    takeSettings(Settings(path, std::move(contents.bytes)), seen);
    if (place.isShared())
        seen.refused = refusedShared;
}

std::optional<std::chrono::system_clock::time_point> SettingsWatch::fileTimeOf(const fs::path& path)
{
    std::error_code noTime;
    const fs::file_time_type written = fs::last_write_time(path, noTime);
    if (noTime)
        return std::nullopt;
    return std::chrono::file_clock::to_sys(written);
}

void SettingsWatch::takeSettings(Settings settings, Seen& seen)
{
    unusableBytes.reset();
    refusedShared.reset();
    if (settings.contents() == inUse) {
        // Saved again as it was: the share's stamp of it is new, and tells the board's clock.
        if (place.isShared())
            seen.sharedFileTime = fileTimeOf(settings.path());
        return;
    }
    if (!judge(settings)) {
        unusableBytes = settings.contents();
        if (place.isShared())
            refusedShared = std::move(settings);
        return;
    }
    inUse = settings.contents();
    if (place.isShared()) {
        m_copy.keepSettings(settings);
        seen.sharedFileTime = fileTimeOf(settings.path());
    }
    seen.settings = std::move(settings);
}

// A folder that cannot be reached (a share out of reach) leaves the picture shown as it is.
std::optional<std::vector<fs::path>> SettingsWatch::lookAtPictures()
{
    const std::optional<FileStamp> folder = FileStamp::of(place.pictureFolder());
    if (!folder || !folder->folder)
        return std::nullopt;
    std::vector<SharedCopy::Picture> now = picturesNow(*folder);
    pictureFolderStamp = folder;
    const bool settled = picturesSeen == now;
    picturesSeen = now;
    const bool first = !pictures;
    const bool retry = place.isShared() && m_copy.copyFailed();
    if (!first && now == *pictures && !retry)
        return std::nullopt;
    // A picture still being written (copied slowly over the network) is waited for until a look
    // finds it as the last one did: handed on half-written, it would be refused, and the
    // built-in picture shown until it is whole.
    if (!first && !settled)
        return std::nullopt;
    pictures = now;
    if (place.isShared()) {
        if (!m_copy.keepPictureOf(now) && !first)
            return std::nullopt;
        return m_copy.pictures();
    }
    std::vector<fs::path> paths;
    paths.reserve(now.size());
    for (const SharedCopy::Picture& picture : now)
        paths.push_back(picture.path);
    return paths;
}

// The folder is searched again only where it has changed (a picture added, removed or renamed):
// otherwise the pictures it held are looked at, for one written over in place.
std::vector<SharedCopy::Picture> SettingsWatch::picturesNow(const FileStamp& folder) const
{
    std::vector<fs::path> paths;
    if (picturesSeen && folder == pictureFolderStamp) {
        for (const SharedCopy::Picture& known : *picturesSeen)
            paths.push_back(known.path);
    } else {
        paths = schoolpicturename::inFolder(place.pictureFolder());
    }
    std::vector<SharedCopy::Picture> now;
    for (const fs::path& path : paths) {
        if (const std::optional<FileStamp> stamp = FileStamp::of(path))
            now.push_back(SharedCopy::Picture{path, *stamp});
    }
    return now;
}
