#pragma once

#include "core/io/FileProblem.h"
#include "core/io/FileStamp.h"
#include "core/settings/Settings.h"
#include "toolkit/settings/SettingsPlace.h"
#include "toolkit/settings/SharedCopy.h"

#include <chrono>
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
        // The shared folder, where this look chose it among the readings of its line.
        std::optional<std::filesystem::path> sharedFolder;
        // Changed since the last look, and whole and good (the judge's word): to be applied.
        std::optional<Settings> settings;
        // The local file, edited by hand into settings that cannot be applied, the same at two
        // looks in a row (not caught in the middle of a save): to be reported, once.
        std::optional<Settings> unusable;
        // The school's pictures to show, at the first look and whenever they changed; the copies
        // where the settings are shared, since the shared folder is never read on the window's
        // thread.
        std::optional<std::vector<std::filesystem::path>> pictures;

        // Where the settings are shared: whether this look read the shared file, or found it
        // unchanged (None), or what kept it from that; none where it did not look.
        std::optional<FileProblem> sharedReading;
        // The shared settings that cannot be shown, as long as the shared file holds them.
        std::optional<Settings> refused;
        // When the shared file whose settings are to be applied, or are in use, was written.
        std::optional<std::chrono::system_clock::time_point> sharedFileTime;
    };

    // `shownBytes`: the bytes of the settings shown now, which a look does not give again.
    SettingsWatch(SettingsPlace where, Judge canBeShown, std::string shownBytes);

    Seen look();

private:
    void chooseSharedFolder(Seen& seen);
    void lookAtSettings(Seen& seen);
    void takeSettings(Settings settings, Seen& seen);
    static std::optional<std::chrono::system_clock::time_point> fileTimeOf(const std::filesystem::path& path);
    std::optional<std::vector<std::filesystem::path>> lookAtPictures();
    std::vector<SharedCopy::Picture> picturesNow(const FileStamp& folder) const;

    SettingsPlace place;
    Judge judge;
    std::string inUse;
    std::optional<FileStamp> settingsStamp;
    std::optional<std::string> unusableBytes; // the last unusable reading, until reported
    std::optional<std::string> reportedBytes;
    std::optional<Settings> refusedShared;
    bool sharedFolderChosen = false;
    std::optional<FileStamp> pictureFolderStamp;
    std::optional<std::vector<SharedCopy::Picture>> pictures;     // as last handed on
    std::optional<std::vector<SharedCopy::Picture>> picturesSeen; // by the last look
    SharedCopy m_copy;
};
