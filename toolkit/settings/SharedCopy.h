#pragma once

#include "core/io/FileStamp.h"
#include "core/settings/Settings.h"

#include <filesystem>
#include <functional>
#include <optional>
#include <string_view>
#include <vector>

// The last good copy of a shared folder's settings, and of the picture a board would show from
// it, kept in zy/gongxiang for a start while the folder cannot be reached. Made off the window's
// thread, by the looks at the shared folder.
class SharedCopy {
public:
    // Whether settings read whole can be shown as they are.
    using Judge = std::function<bool(const Settings&)>;

    // A picture as a look found it.
    struct Picture {
        std::filesystem::path path;
        FileStamp stamp;
        bool operator==(const Picture&) const = default;
    };

    explicit SharedCopy(std::filesystem::path folder);

    // Where a failure leaves the shared folder's settings unchanged: only a start without the
    // folder goes without them, as it does where zy/gongxiang may not be entered.
    void keepSettings(const Settings& settings) const;

    // Of `shared`, in the order a board would try them, only the one it would show is kept, and
    // every other copy goes; whether the copy's pictures changed. A failed copy is tried again at
    // the next call, whether `shared` changed or not.
    bool keepPictureOf(const std::vector<Picture>& shared);
    bool copyFailed() const { return m_copyFailed; }

    // The copied pictures, to be shown in place of the shared ones.
    std::vector<std::filesystem::path> pictures() const;

    // What a start shows while the shared folder cannot be reached: the copy of its settings, else
    // the `local` ones, else, where those cannot be shown either, the `shipped`.
    Settings standIn(const Settings& local, std::string_view shipped, const Judge& canBeShown) const;

private:
    std::filesystem::path settingsFile() const;
    bool copy(const Picture& shown, const std::filesystem::path& copied);

    std::filesystem::path folder;
    bool m_copyFailed = false;
};
