#pragma once

#include "core/io/CommitGate.h"
#include "core/io/FileProblem.h"
#include "core/settings/ProfileFile.h"
#include "core/settings/Settings.h"
#include "core/settings/SettingsPlace.h"
#include "core/settings/SettingsWatch.h"
#include "toolkit/kernel/Worker.h"

#include <QObject>
#include <QTimer>

#include <chrono>
#include <functional>
#include <memory>
#include <string>

// Follows the settings file in use and the school's picture while the program runs: every few
// seconds it looks at them, and what changed is handed to the window. Where the settings are in a
// shared folder, a worker looks, and it alone touches the folder, so a folder that does not answer
// (a server that stopped, a network that is down) holds up no second of the display and no input;
// it holds up only the looks after it, which do not pile up. Beside the program, the window's
// thread looks itself: a thread woken every third second would be a third more wake-ups for the
// display. The looks ride on the ticks that wake the program anyway, and on a timer of their own
// once the ticks have stopped.
class SettingsFollower : public QObject {
public:
    static constexpr int secondsBetweenLooks = 3;
    // How long a save to the shared folder may wait for it.
    static constexpr std::chrono::seconds saveLimit{10};

    // How long a start waits for the shared folder before it shows the last copy of its settings.
    static constexpr std::chrono::milliseconds startLimit{800};

    // How a save to the shared folder ended: written; refused by the system (`problem` says why);
    // not answered within saveLimit, and then never made; or not answered while it was already
    // replacing the file, so that it may have landed.
    struct SaveResult {
        enum class Outcome { Saved, Refused, NotAnswered, MayHaveLanded };
        Outcome outcome = Outcome::Saved;
        FileProblem problem = FileProblem::None;
    };

    // `localSettings`: zy/opt.ini as the start read it; `shippedSettings`: those the program ships.
    SettingsFollower(const Settings& localSettings, std::string shippedSettings, QObject* parent);

    const SettingsPlace& place() const { return m_place; }

    // The settings a start shows: the local ones, or, where they name a shared folder, its
    // settings, read whole and good within startLimit; else the stand-in for them
    // (SettingsWatch::standIn). A board says nothing of a network it cannot mend. A look at the
    // folder that comes later is handed on as a change.
    Settings startingSettings();

    // Called each second while the countdown ticks.
    void second();
    // Whether the countdown ticks: while it does not, a timer of the follower's own makes the
    // looks. That timer is not started again at each tick: on Windows each start sets a system timer.
    void setTicking(bool ticking);

    // Writes `values` to the shared settings file, off the window's thread. A link in the folder
    // is not followed: what it points to is outside it.
    void saveShared(ProfileFile::Values values, std::function<void(SaveResult)> done);
    // What the user is told of a save that was not made, or may not have been.
    std::string failureText(const SaveResult& result) const;

    std::function<void(const Settings&)> onChanged;
    // The local file edited by hand into settings that cannot be applied; once for each such edit.
    std::function<void(const Settings&, const std::string& key)> onUnusable;
    std::function<void()> onPicturesChanged;

    // Shared settings are shown only where every value can be, the end moment one the countdown
    // can count to: a typo of a year shared by every board would leave all of them without it.
    static bool canBeShownShared(const Settings& settings);

private:
    static SaveResult save(const SettingsPlace& place, const ProfileFile::Values& values, CommitGate& gate);
    void lookNow();
    void lookHere();
    void take(const SettingsWatch::Seen& seen);
    void giveUpSave();
    void saved(int save, SaveResult result);

    const Settings local;
    const std::string shipped;
    const SettingsPlace m_place;
    // The worker's alone where the settings are shared, else the window thread's.
    std::shared_ptr<SettingsWatch> watch;
    QTimer lookTimer; // while no tick comes
    int secondsSinceLook = 0;
    std::string lastLookFailure; // of the window thread's looks
    bool startTookFirstLook = false;
    int saves = 0;
    std::function<void(SaveResult)> saveDone;
    std::shared_ptr<CommitGate> saveGate;
    QTimer saveTimer;
    // Last, so that its tasks are called off before anything they report to goes.
    Worker worker;
};
