#pragma once

#include "core/io/FileStamp.h"
#include "core/settings/Settings.h"
#include "core/settings/SettingsPlace.h"
#include "core/time/DateTimeFormat.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Looks at the settings in use and at the school's picture for changes, one look at a time. A
// look may wait for as long as a shared folder does not answer: it is made off the window's
// thread. Each time the shared settings are read whole and good, they and the shared picture are
// copied to zy/gongxiang, for a start while the folder cannot be reached.
class SettingsWatch {
public:
    struct Seen {
        // Changed since the last look, and whole and good: to be applied.
        std::optional<Settings> settings;
        // The local file, edited by hand into settings that cannot be applied, the same at two
        // looks in a row (not caught in the middle of a save): to be reported, once.
        std::optional<Settings> unusable;
        // The picture to show has changed.
        bool picturesChanged = false;
    };

    // `shownBytes`: the bytes of the settings shown now, which a look does not give again.
    SettingsWatch(SettingsPlace where, const DateTimeFormat& userForms, std::string shownBytes);

    Seen look();

    // What a start shows while the shared folder cannot be reached: the last good copy of its
    // settings, else the `local` ones, else, where those cannot be applied either, the `shipped`.
    static Settings standIn(const SettingsPlace& place, const Settings& local, std::string_view shipped,
                            const DateTimeFormat& forms);

private:
    struct Picture {
        std::filesystem::path path;
        FileStamp stamp;
        bool operator==(const Picture&) const = default;
    };

    void lookAtSettings(Seen& seen);
    void takeSettings(Settings settings, Seen& seen);
    bool lookAtPictures();
    std::vector<Picture> picturesNow(const FileStamp& folder) const;
    bool copyPictures(const std::vector<Picture>& shared) const;
    void keepCopy(const Settings& settings) const;

    SettingsPlace place;
    DateTimeFormat forms;
    std::string inUse;
    std::optional<FileStamp> settingsStamp;
    std::optional<std::string> unusableBytes; // the last unusable reading, until reported
    std::optional<std::string> reportedBytes;
    std::optional<FileStamp> pictureFolderStamp;
    std::optional<std::vector<Picture>> pictures;
};
