#pragma once

#include "core/io/FileProblem.h"
#include "core/settings/ProfileFile.h"
#include "core/settings/Settings.h"
#include "core/settings/SettingsPlace.h"
#include "core/settings/SettingsWatch.h"

#include <QObject>
#include <QTimer>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

// Follows the settings file in use and the school's picture while the program runs: every few
// seconds it looks at them, and what changed is handed to the window. Where the settings are in a
// shared folder, a thread of its own looks, and it alone touches the folder, so a folder that does
// not answer (a server that stopped, a network that is down) holds up no second of the display and
// no input; it holds up only the looks after it, which do not pile up. Beside the program, the
// window's thread looks itself: a thread woken every third second would be a third more wake-ups
// for the display. The looks ride on the ticks that wake the program anyway, and on a timer of
// their own once the ticks have stopped.
class SettingsFollower : public QObject {
public:
    static constexpr int secondsBetweenLooks = 3;
    // How long a save to the shared folder may wait for it.
    static constexpr std::chrono::seconds saveLimit{10};

    // How long a start waits for the shared folder before it shows the last copy of its settings.
    static constexpr std::chrono::milliseconds startLimit{800};

    // `localSettings`: zy/opt.ini as the start read it; `shippedSettings`: those the program ships.
    SettingsFollower(const Settings& localSettings, std::string shippedSettings, QObject* parent);
    ~SettingsFollower() override;

    const SettingsPlace& place() const;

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

    // Writes `values` to the shared settings file, off the window's thread; `done` gets None, what
    // stood in the way, or nothing where the folder did not answer within saveLimit. A link in the
    // folder is not followed: what it points to is outside it.
    void saveShared(ProfileFile::Values values, std::function<void(std::optional<FileProblem>)> done);

    std::function<void(const Settings&)> onChanged;
    // The local file edited by hand into settings that cannot be applied; once for each such edit.
    std::function<void(const Settings&, const std::string& key)> onUnusable;
    std::function<void()> onPicturesChanged;

private:
    struct State;
    void startThread();
    static void follow(const std::shared_ptr<State>& state);
    static std::optional<FileProblem> save(const SettingsPlace& place, const ProfileFile::Values& values);
    std::optional<Settings> readShared();
    void lookNow();
    void lookHere();
    void take(const SettingsWatch::Seen& seen);
    void saved(int save, std::optional<FileProblem> result);

    const Settings local;
    const std::string shipped;
    std::shared_ptr<State> state;
    QTimer lookTimer; // while no tick comes
    int secondsSinceLook = 0;
    int saves = 0;
    std::function<void(std::optional<FileProblem>)> saveDone;
    QTimer saveTimer;
};
