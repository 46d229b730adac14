/*
 * Watches the settings for changes, reports them on the window's thread, and writes shared
 * settings on request. For a shared place, a detached thread runs follow(): the window's side
 * leaves requests in State under its mutex and wakes the thread, whose results come back as queued
 * calls of take() and saved(). A place that is not shared has no thread and is looked at directly.
 * Both sides own State through a shared_ptr, so the thread can outlast the follower.
 */
#include "toolkit/system/SettingsFollower.h"

#include "core/io/PathText.h"
#include "core/settings/FileWriteError.h"
#include "core/settings/SettingsFile.h"
#include "core/time/DateTimeFormat.h"
#include "toolkit/kernel/Logging.h"

#include <condition_variable>
#include <future>
#include <mutex>
#include <thread>
#include <utility>

namespace {

// How long the window waits, when it goes, for a thread that is not held up by the folder.
constexpr std::chrono::milliseconds endLimit{500};

} // namespace

struct SettingsFollower::State {
    State(const SettingsPlace& where, const Settings& inUse)
        : place(where), watch(where, DateTimeFormat::user(), where.isShared() ? std::string() : inUse.contents())
    {}

    const SettingsPlace place;
    SettingsWatch watch; // the thread's alone, where there is one

    std::mutex mutex;
    std::condition_variable wake;
    std::condition_variable looked;
    SettingsFollower* receiver = nullptr; // none once the follower goes
    bool stopping = false;
    bool lookWanted = false;
    struct Save {
        // Lets saved() tell the newest save's result from a late one of an earlier save.
        int number;
        ProfileFile::Values values;
    };
    // Room for one: a newer save replaces one the thread has not begun.
    std::optional<Save> saveWanted;
    // A look the window waits for, at the start.
    bool startWaiting = false;
    std::optional<SettingsWatch::Seen> startSeen;
    std::future<void> ended;
};

SettingsFollower::SettingsFollower(const Settings& localSettings, std::string shippedSettings, QObject* parent)
    : QObject(parent),
      local(localSettings),
      shipped(std::move(shippedSettings)),
      state(std::make_shared<State>(SettingsPlace(localSettings), localSettings))
{
    // Set before the thread starts, so no lock is needed yet.
    state->receiver = this;
    if (place().isShared())
        startThread();
    lookTimer.setInterval(secondsBetweenLooks * 1000);
    connect(&lookTimer, &QTimer::timeout, this, &SettingsFollower::lookNow);
    lookTimer.start();
    saveTimer.setSingleShot(true);
    // No result within the limit is told as nullopt, apart from the problems a finished save can
    // report.
    connect(&saveTimer, &QTimer::timeout, this, [this] { saved(saves, std::nullopt); });
}

void SettingsFollower::startThread()
{
    // The destructor waits on this future, since joining a thread has no time limit.
    std::promise<void> ended;
    state->ended = ended.get_future();
    try {
        std::thread([state = state, ended = std::move(ended)]() mutable {
            follow(state);
            ended.set_value();
        }).detach();
    } catch (const std::system_error& error) {
        qCWarning(lcCountdown, "Changes of the settings are not followed (%s)", error.what());
        // Without a state, the future is not valid and the destructor waits for nothing.
        state->ended = {};
    }
}

// A thread held up by the folder is left to end on its own: it holds nothing of the window's.
SettingsFollower::~SettingsFollower()
{
    {
        // Under the lock, the thread has either posted its call already, which Qt drops with the
        // destroyed object, or finds no receiver.
        const std::lock_guard lock(state->mutex);
        state->stopping = true;
        state->receiver = nullptr;
    }
    state->wake.notify_all();
    if (state->ended.valid())
        state->ended.wait_for(endLimit);
}

void SettingsFollower::follow(const std::shared_ptr<State>& state)
{
    std::unique_lock lock(state->mutex);
    for (;;) {
        // The condition is tested before sleeping, so a request left while the thread was busy
        // with the folder is not missed.
        state->wake.wait(lock, [&] { return state->stopping || state->lookWanted || state->saveWanted; });
        if (state->stopping)
            return;
        // A save goes before a look: with both wanted, the file is written first and the look
        // comes in the next round.
        if (std::optional<State::Save> wanted = std::exchange(state->saveWanted, std::nullopt)) {
            // The folder may take long to answer; with the mutex held, the window would wait for
            // it too.
            lock.unlock();
            const std::optional<FileProblem> result = save(state->place, wanted->values);
            lock.lock();
            // Checked and posted under one lock, so the follower cannot go between the two.
            if (state->receiver) {
                QMetaObject::invokeMethod(
                    state->receiver,
                    [receiver = state->receiver, number = wanted->number, result] { receiver->saved(number, result); },
                    Qt::QueuedConnection);
            }
            continue;
        }
        // Cleared before looking: requests made so far share this look, and one that arrives
        // during it gets another.
        state->lookWanted = false;
        lock.unlock();
        SettingsWatch::Seen seen = state->watch.look();
        lock.lock();
        // The start gets its look even if nothing changed. One that outlasts the wait finds
        // startWaiting false and goes to take() like a later change.
        if (state->startWaiting) {
            state->startSeen = std::move(seen);
            state->looked.notify_all();
        } else if (state->receiver && (seen.settings || seen.unusable || seen.picturesChanged)) {
            QMetaObject::invokeMethod(
                state->receiver, [receiver = state->receiver, seen = std::move(seen)] { receiver->take(seen); },
                Qt::QueuedConnection);
        }
    }
}

const SettingsPlace& SettingsFollower::place() const
{
    return state->place;
}

Settings SettingsFollower::startingSettings()
{
    if (!place().isShared())
        return local;
    if (std::optional<Settings> shared = readShared())
        return *std::move(shared);
    return SettingsWatch::standIn(place(), local, shipped, DateTimeFormat::user());
}

std::optional<Settings> SettingsFollower::readShared()
{
    std::unique_lock lock(state->mutex);
    state->startWaiting = true;
    state->lookWanted = true;
    state->wake.notify_all();
    // Waiting gives up the mutex, which the thread needs to store what it saw.
    state->looked.wait_for(lock, startLimit, [&] { return state->startSeen.has_value(); });
    state->startWaiting = false;
    std::optional<SettingsWatch::Seen> seen = std::exchange(state->startSeen, std::nullopt);
    if (!seen)
        qCInfo(lcCountdown, "The shared folder did not answer at the start: the last copy of its settings is shown");
    return seen ? std::move(seen->settings) : std::nullopt;
}

void SettingsFollower::second()
{
    if (++secondsSinceLook >= secondsBetweenLooks)
        lookNow();
}

void SettingsFollower::setTicking(bool ticking)
{
    // While the countdown ticks, second() counts towards the next look, so the timer would only
    // wake the program besides.
    if (ticking)
        lookTimer.stop();
    else
        lookTimer.start();
}

void SettingsFollower::lookNow()
{
    secondsSinceLook = 0;
    if (!place().isShared()) {
        lookHere();
        return;
    }
    {
        const std::lock_guard lock(state->mutex);
        state->lookWanted = true;
    }
    state->wake.notify_all();
}

// What changed is taken in an event of its own, as from the thread: a look made during a tick
// does not change the window in the middle of that tick.
void SettingsFollower::lookHere()
{
    // No thread runs for a place that is not shared, so the watch is used here without the lock.
    SettingsWatch::Seen seen = state->watch.look();
    if (seen.settings || seen.unusable || seen.picturesChanged)
        QMetaObject::invokeMethod(
            this, [this, seen = std::move(seen)] { take(seen); }, Qt::QueuedConnection);
}

void SettingsFollower::take(const SettingsWatch::Seen& seen)
{
    if (seen.settings && onChanged) {
        qCInfo(lcCountdown, "The settings were changed: those of %s are shown",
               pathtext::utf8(seen.settings->path()).c_str());
        onChanged(*seen.settings);
    }
    if (seen.unusable && onUnusable) {
        // An unusable file is reported only where the key at fault can be named.
        if (const std::optional<std::string> key = seen.unusable->unusableKey(DateTimeFormat::user()))
            onUnusable(*seen.unusable, *key);
    }
    if (seen.picturesChanged && onPicturesChanged)
        onPicturesChanged();
}

void SettingsFollower::saveShared(ProfileFile::Values values, std::function<void(std::optional<FileProblem>)> done)
{
    saveDone = std::move(done);
    {
        const std::lock_guard lock(state->mutex);
        // With save 3 still running, this one becomes 4, and the result of 3 no longer matches in
        // saved().
        state->saveWanted = State::Save{++saves, std::move(values)};
    }
    state->wake.notify_all();
    saveTimer.start(saveLimit);
}

void SettingsFollower::saved(int save, std::optional<FileProblem> result)
{
    // The thread's result and the time limit both end here; whichever comes first empties
    // saveDone, and the other is ignored.
    if (save != saves || !saveDone)
        return;
    saveTimer.stop();
    {
        // One that has not begun by now is not made after the user was told it was not.
        const std::lock_guard lock(state->mutex);
        state->saveWanted.reset();
    }
    // Emptied before it is called, so that the callback may start another save without losing that
    // one's callback.
    std::exchange(saveDone, nullptr)(result);
}

std::optional<FileProblem> SettingsFollower::save(const SettingsPlace& place, const ProfileFile::Values& values)
{
    const std::filesystem::path path = place.settingsFile();
    std::error_code error;
    if (std::filesystem::is_symlink(path, error))
        return FileProblem::NotAFile;
    // Called on the detached thread, where an escaping exception would end the program, so a
    // failed write is returned as a value.
    try {
        SettingsFile(path).write(values);
        return FileProblem::None;
    } catch (const FileWriteError& failure) {
        return failure.problem();
    } catch (const std::exception&) {
        return FileProblem::Other;
    }
}
