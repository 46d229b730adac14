#pragma once

#include "core/io/CommitGate.h"
#include "core/settings/ProfileFile.h"
#include "core/settings/SaveResult.h"
#include "core/settings/Settings.h"
#include "toolkit/kernel/Worker.h"
#include "toolkit/settings/BoardStatus.h"
#include "toolkit/settings/SettingsPlace.h"
#include "toolkit/settings/SettingsSource.h"
#include "toolkit/settings/SettingsWatch.h"

#include <QObject>
#include <QTimer>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// Follows the settings file in use and the school's picture while the program runs: every few
// seconds it looks at them, and what changed is handed to the window. Where the settings are in a
// shared folder, a worker looks, and it alone touches the folder, so a folder that does not answer
// (a server that stopped, a network that is down) holds up no second of the display and no input;
// it holds up only the looks after it, which do not pile up. Beside the program, the window's
// thread looks itself: a thread woken every third second would be a third more wake-ups for the
// display. The looks ride on the ticks that wake the program anyway, and on a timer of their own
// once the ticks have stopped; what the worker saw is taken at the next of them.
class SettingsFollower : public QObject {
public:
    static constexpr int secondsBetweenLooks = 3;
    // How long a save to the shared folder may wait for it.
    static constexpr std::chrono::seconds saveLimit{10};

    // How long a start waits for the shared folder before it shows the last copy of its settings.
    static constexpr std::chrono::milliseconds startLimit{800};

    // `localSettings`: zy/opt.ini as the start read it; `shippedSettings`: those the program ships.
    SettingsFollower(const Settings& localSettings, std::string shippedSettings, QObject* parent);

    // What a start shows, from the first look.
    struct Start {
        // The local settings, or, where they name a shared folder, its settings, read whole and
        // good within startLimit; else the stand-in for them (SharedCopy::standIn). A board says
        // nothing of a network it cannot mend. A look at the folder that answers later is handed
        // on as a change.
        Settings settings;
        // The school's pictures, the copies where the settings are shared.
        std::vector<std::filesystem::path> pictures;
    };
    Start start();

    // Called each second while the countdown ticks.
    void second();
    // Whether the countdown ticks: while it does not, a timer of the follower's own makes the
    // looks. That timer is not started again at each tick: on Windows each start sets a system timer.
    void setTicking(bool ticking);

    // Writes `values` where the settings in use are, and hands `done` how that ended: beside the
    // program at once; to the shared folder off the window's thread, where a save may also go
    // unanswered (saveLimit). A save made is looked at at once, and handed on as a change. A link in the shared folder
    // is not followed: what it points to is outside it.
    void save(ProfileFile::Values values, std::function<void(const SaveResult&)> done);
    // What the user is told of a save that was not made, or may not have been.
    std::string failureText(const SaveResult& result) const;

    std::function<void(const Settings&)> onChanged;
    // The local file edited by hand into settings that cannot be applied; once for each such edit.
    std::function<void(const Settings&, const std::string& key)> onUnusable;
    std::function<void(const std::vector<std::filesystem::path>& pictures)> onPicturesChanged;

    // The board's screen, and the time it counts by, as the status page shows them.
    void setScreen(std::string text);
    void setClock(std::string text);
    // A key of the board's own beyond the twelve (the time server, autostart), trimmed: as the
    // settings shown hold it, else as the local ones do; empty where neither does.
    std::string boardValueIn(const Settings& shown, std::string_view key) const;
    // How long a minute of the status folder is: its writes, its page's rebuilds, three of them
    // for a board to count as offline. Shortened only by tests.
    static std::chrono::seconds statusMinute();

    // Where the settings shown come from; told at each look that may have changed it.
    const SettingsSource& source() const { return m_source; }
    std::function<void()> onSourceChanged;

    // Shared settings are shown only where every value can be, the end moment one the countdown
    // can count to: a typo of a year shared by every board would leave all of them without it.
    static bool canBeShownShared(const Settings& settings);

private:
    static SaveResult saveShared(const SettingsPlace& place, const ProfileFile::Values& values, CommitGate& gate);
    SaveResult saveHere(const ProfileFile::Values& values) const;
    Start startShared();
    SettingsSource::Shown standInShown(const Settings& standIn) const;
    void lookNow();
    std::optional<SettingsWatch::Seen> lookHere();
    void takeLater(SettingsWatch::Seen seen);
    void takeSource(const SettingsWatch::Seen& seen);
    void noteUnansweredLook();
    BoardStatus boardStatus() const;
    bool statusIsDue();
    void take(const SettingsWatch::Seen& seen);
    void giveUpSave();
    void saved(int save, const SaveResult& result);

    const Settings local;
    const std::string shipped;
    SettingsPlace place; // its shared folder chosen by the first look that can
    // The worker's alone where the settings are shared, else the window thread's.
    std::shared_ptr<SettingsWatch> watch;
    QTimer lookTimer; // while no tick comes
    int secondsSinceLook = 0;
    std::string lastLookFailure; // of the window thread's looks
    SettingsSource m_source;
    int unansweredLooks = 0; // looks skipped since the worker's last one began
    const std::string className;
    const std::string computer;
    const std::string started;
    std::string screen;
    std::string clock;
    std::optional<std::chrono::steady_clock::time_point> lastStatus; // none before the first
    bool startTookFirstLook = false;
    int saves = 0;
    std::function<void(const SaveResult&)> saveDone;
    std::shared_ptr<CommitGate> saveGate;
    QTimer saveTimer;
    // Last, so that its tasks are called off before anything they report to goes.
    Worker worker;
};
