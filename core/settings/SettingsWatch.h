#pragma once

#include "core/io/FileStamp.h"
#include "core/settings/Settings.h"
#include "core/settings/SettingsPlace.h"

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Looks at the settings in use and at the school's picture for changes, one look at a time. A
// look may wait for as long as a shared folder does not answer: it is made off the window's
// thread. Each time the shared settings are read whole and good, they are copied to zy/gongxiang,
// and so is the shared picture that would be shown, for a start while the folder cannot be reached.
class SettingsWatch {
public:
    // Whether settings read whole can be shown as they are.
    using Judge = std::function<bool(const Settings&)>;

    struct Seen {
        // Changed since the last look, and whole and good (the judge's word): to be applied.
        std::optional<Settings> settings;
        // The local file, edited by hand into settings that cannot be applied, the same at two
        // looks in a row (not caught in the middle of a save): to be reported, once.
        std::optional<Settings> unusable;
        // The picture to show has changed.
        bool picturesChanged = false;
    };

    // `shownBytes`: the bytes of the settings shown now, which a look does not give again.
    SettingsWatch(SettingsPlace where, Judge canBeShown, std::string shownBytes);

    Seen look();

    // What a start shows while the shared folder cannot be reached: the last good copy of its
    // settings, else the `local` ones, else, where those cannot be shown either, the `shipped`.
    static Settings standIn(const SettingsPlace& place, const Settings& local, std::string_view shipped,
                            const Judge& canBeShown);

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
    bool copyPicture(const std::vector<Picture>& shared);
    void keepCopy(const Settings& settings) const;

    SettingsPlace place;
    Judge judge;
    std::string inUse;
    std::optional<FileStamp> settingsStamp;
    std::optional<std::string> unusableBytes; // the last unusable reading, until reported
    std::optional<std::string> reportedBytes;
    std::optional<FileStamp> pictureFolderStamp;
    std::optional<std::vector<Picture>> pictures;
    bool copyFailed = false; // tried again at the next look, unchanged or not
};
