#include "toolkit/settings/SharedCopy.h"

#include "core/image/SchoolPictureName.h"
#include "core/io/AtomicFile.h"
#include "core/io/FileError.h"

#include <algorithm>
#include <system_error>
#include <utility>

namespace fs = std::filesystem;

namespace {

// The first that is a file (reading a pipe of that name would wait for a writer for good) no
// larger than a picture can be: a folder that holds many names of the picture, or one of a
// gigabyte, fills no board's disk.
std::vector<SharedCopy::Picture>::const_iterator shownOf(const std::vector<SharedCopy::Picture>& shared)
{
    return std::find_if(shared.begin(), shared.end(), [](const SharedCopy::Picture& picture) {
        std::error_code notFile;
        return picture.stamp.size <= schoolpicturename::maxBytes && fs::is_regular_file(picture.path, notFile);
    });
}

} // namespace

SharedCopy::SharedCopy(std::filesystem::path copyFolder) : folder(std::move(copyFolder))
{}

fs::path SharedCopy::settingsFile() const
{
    return folder / "opt.ini";
}

void SharedCopy::keepSettings(const Settings& settings) const
{
    std::error_code error;
    fs::create_directory(folder, error);
    try {
        atomicfile::replace(settingsFile(), settings.contents());
    } catch (const FileError&) {
        // The shared folder still gives the settings.
    }
}

bool SharedCopy::keepPictureOf(const std::vector<Picture>& shared)
{
    std::error_code error;
    fs::create_directory(folder, error);
    const auto shown = shownOf(shared);
    bool changed = false;
    for (const fs::path& copied : pictures()) {
        if ((shown == shared.end() || copied.filename() != shown->path.filename()) && fs::remove(copied, error))
            changed = true;
    }
    m_copyFailed = false;
    if (shown == shared.end())
        return changed;
    const fs::path copied = folder / shown->path.filename();
    if (FileStamp::of(copied) == shown->stamp)
        return changed;
    return copy(*shown, copied) || changed;
}

// The copy keeps the shared file's time, so that a start finds it current without copying.
bool SharedCopy::copy(const Picture& shown, const fs::path& copied)
{
    fs::path part = copied;
    part += ".part";
    std::error_code error;
    fs::copy_file(shown.path, part, fs::copy_options::overwrite_existing, error);
    const fs::file_time_type written = error ? fs::file_time_type() : fs::last_write_time(shown.path, error);
    if (!error)
        fs::last_write_time(part, written, error);
    if (!error)
        fs::rename(part, copied, error);
    if (!error)
        return true;
    std::error_code ignored;
    fs::remove(part, ignored);
    m_copyFailed = true;
    return false;
}

std::vector<fs::path> SharedCopy::pictures() const
{
    return schoolpicturename::inFolder(folder);
}

Settings SharedCopy::standIn(const Settings& local, std::string_view shipped, const Judge& canBeShown) const
{
    if (std::optional<Settings> copy = Settings::fromFile(settingsFile()); copy && canBeShown(*copy))
        return *std::move(copy);
    if (canBeShown(local))
        return local;
    return Settings(local.path(), std::string(shipped));
}
