#pragma once

#include "core/io/FileStamp.h"
#include "core/settings/Settings.h"
#include "toolkit/settings/SettingsPlace.h"
#include "toolkit/settings/SharedCopy.h"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

// Looks at the settings in use and at the school's picture for changes, one look at a time. A
// look may wait for as long as a shared folder does not answer: it is made off the window's
// thread. Each time the shared settings are read whole and good, they are copied (SharedCopy),
// and so is the shared picture that would be shown.
class SettingsWatch {
public:
    using Judge = SharedCopy::Judge;

    struct Seen {
        // Changed since the last look, and whole and good (the judge's word): to be applied.
        std::optional<Settings> settings;
        // The local file, edited by hand into settings that cannot be applied, the same at two
        // looks in a row (not caught in the middle of a save): to be reported, once.
        std::optional<Settings> unusable;
        // The school's pictures to show, at the first look and whenever they changed; the copies
        // where the settings are shared, since the shared folder is never read on the window's
        // thread.
        std::optional<std::vector<std::filesystem::path>> pictures;
    };

    // `shownBytes`: the bytes of the settings shown now, which a look does not give again.
    SettingsWatch(SettingsPlace where, Judge canBeShown, std::string shownBytes);

    Seen look();

private:
    void lookAtSettings(Seen& seen);
    void takeSettings(Settings settings, Seen& seen);
    std::optional<std::vector<std::filesystem::path>> lookAtPictures();
    std::vector<SharedCopy::Picture> picturesNow(const FileStamp& folder) const;

    SettingsPlace place;
    Judge judge;
    std::string inUse;
    std::optional<FileStamp> settingsStamp;
    std::optional<std::string> unusableBytes; // the last unusable reading, until reported
    std::optional<std::string> reportedBytes;
    std::optional<FileStamp> pictureFolderStamp;
    std::optional<std::vector<SharedCopy::Picture>> pictures;
    SharedCopy m_copy;
};
