/*
 * Keeps the window supplied with the settings in use by looking at their file every few seconds,
 * and writes the user's changes back to it. start() gives the first state; after that second() or
 * the look timer leads to lookNow(), and what a look saw passes through take() to takeSource() and
 * then to the callbacks. For shared settings the looks, the status report and the saves are worker
 * tasks that are given copies of what they need, while m_source changes only on the window's
 * thread. Local looks and saves run on the window's thread directly.
 */
#include "toolkit/settings/SettingsFollower.h"

#include "core/countdown/Countdown.h"
#include "core/io/PathText.h"
#include "core/settings/FileWriteError.h"
#include "core/settings/SettingsAdvice.h"
#include "core/settings/SettingsFile.h"
#include "core/settings/SettingsKeys.h"
#include "core/text/ConvertError.h"
#include "core/time/Clock.h"
#include "core/time/DateTimeFormat.h"
#include "toolkit/kernel/Logging.h"
#include "toolkit/settings/StatusFolder.h"
#include "core/text/Text.h"

#include <QDateTime>
#include <QSysInfo>

#include <future>
#include <utility>

namespace {

bool canBeShownLocal(const Settings& settings)
{
    return !settings.unusableKey(DateTimeFormat::user());
}

// What keeps shared settings from being shown, as the panel and the status page name it.
SettingsSource::Mistake mistakeIn(const Settings& settings)
{
    // Three cases in this order: a key that is missing, a key whose value cannot be used, and,
    // where each key is usable by itself, an end moment the countdown cannot count to. The last is
    // reported under endDate, though canBeShownShared() tries it together with endTime.
    if (const std::optional<std::string> key = settings.unusableKey(DateTimeFormat::user())) {
        if (!settings.holds(*key))
            return {*key, {}, true, false};
        return {*key, settings.read(*key), false, false};
    }
    return {settingskeys::endDate, settings.read(settingskeys::endDate), false, true};
}

// As the status page shows times: the board's local time, to the second.
std::string timeText(std::chrono::system_clock::time_point time)
{
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(time.time_since_epoch()).count();
    return QDateTime::fromSecsSinceEpoch(seconds).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")).toStdString();
}

} // namespace

// Members are initialised in the order the header declares them, so place must stay ahead of
// watch, which is built from it.
SettingsFollower::SettingsFollower(const Settings& localSettings, std::string shippedSettings, QObject* parent)
    : QObject(parent),
      local(localSettings),
      shipped(std::move(shippedSettings)),
      place(localSettings),
      watch(std::make_shared<SettingsWatch>(place, place.isShared() ? canBeShownShared : canBeShownLocal,
                                            place.isShared() ? std::string() : localSettings.contents())),
      className(text::trim(localSettings.read(settingskeys::className))),
      computer(QSysInfo::machineHostName().toStdString()),
      started(timeText(std::chrono::system_clock::now())),
      worker(this)
{
    m_source.localFile = place.localFile();
    if (place.isShared()) {
        m_source.shown = SettingsSource::Shown::Copy;
        m_source.sharedFolder = place.sharedFolder();
    }
    lookTimer.setInterval(secondsBetweenLooks * 1000);
    // The last look's results are taken first, so that a status built for the next look already
    // counts them. second() keeps the same order.
    connect(&lookTimer, &QTimer::timeout, this, [this] {
        worker.handOverCollected();
        lookNow();
    });
    lookTimer.start();
    saveTimer.setSingleShot(true);
    connect(&saveTimer, &QTimer::timeout, this, &SettingsFollower::giveUpSave);
}

bool SettingsFollower::canBeShownShared(const Settings& settings)
{
    if (!canBeShownLocal(settings))
        return false;
    try {
        countdown::remainingSeconds(settings.read(settingskeys::endDate), settings.read(settingskeys::endTime),
                                    Clock::now());
        return true;
    } catch (const ConvertError&) {
        return false;
    }
}

SettingsFollower::Start SettingsFollower::start()
{
    if (place.isShared())
        return startShared();
    Start start{local, {}};
    std::optional<SettingsWatch::Seen> seen = lookHere();
    if (!seen)
        return start;
    // Exchanged for nullopt, not just moved from: a moved-from optional still holds a value, and
    // takeLater() would queue the pictures a second time.
    if (seen->pictures)
        start.pictures = *std::exchange(seen->pictures, std::nullopt);
    takeLater(*std::move(seen));
    return start;
}

// Which stand-in SharedCopy::standIn gave.
SettingsSource::Shown SettingsFollower::standInShown(const Settings& standIn) const
{
    // Another path than the local file's means the copy; the same path with the same text means
    // the local settings, and with other text the shipped ones.
    if (standIn.path() != local.path())
        return SettingsSource::Shown::Copy;
    if (standIn.contents() == local.contents())
        return SettingsSource::Shown::LocalStandIn;
    return SettingsSource::Shown::Shipped;
}

SettingsFollower::Start SettingsFollower::startShared()
{
    // Held by a shared_ptr because the worker keeps its tasks in a std::function, which takes only
    // copyable callables, and a promise can only be moved.
    auto first = std::make_shared<std::promise<SettingsWatch::Seen>>();
    std::future<SettingsWatch::Seen> firstSeen = first->get_future();
    worker.run(
        [watch = watch, first](const std::stop_token&) {
            SettingsWatch::Seen seen = watch->look();
            first->set_value(seen);
            return seen;
        },
        [this](const SettingsWatch::Seen& seen) {
            // This call is queued even when the start used the look itself; the flag then drops
            // it, once. It is set while the window's thread is still in startShared(), before a
            // queued call can run there.
            if (!std::exchange(startTookFirstLook, false))
                take(seen);
        });
    SettingsWatch::Seen seen;
    // Assumed until the look answers: after 800 ms without an answer seen stays empty,
    // takeSource() changes nothing, and this stays true.
    m_source.notAnswering = true;
    if (firstSeen.wait_for(startLimit) == std::future_status::ready) {
        m_source.notAnswering = false;
        startTookFirstLook = true;
        try {
            seen = firstSeen.get();
        } catch (const std::future_error&) {
            // The look failed, and said so in the log.
        }
    } else {
        qCInfo(lcCountdown, "The shared folder did not answer at the start: the last copy of its settings is shown");
    }
    takeSource(seen);
    const SharedCopy copy(place.copyFolder());
    Start start{seen.settings ? *std::move(seen.settings) : copy.standIn(local, shipped, canBeShownShared), {}};
    start.pictures = seen.pictures ? *std::move(seen.pictures) : copy.pictures();
    // The optional still counts as filled after its value was moved out above, so this asks
    // whether the look brought settings.
    if (!seen.settings)
        m_source.shown = standInShown(start.settings);
    return start;
}

void SettingsFollower::second()
{
    worker.handOverCollected();
    if (++secondsSinceLook >= secondsBetweenLooks)
        lookNow();
}

void SettingsFollower::setTicking(bool ticking)
{
    if (ticking)
        lookTimer.stop();
    else
        lookTimer.start();
}

void SettingsFollower::lookNow()
{
    // Reset even if the look is then skipped, so a busy worker is asked again three ticks later
    // and not at each tick.
    secondsSinceLook = 0;
    if (!place.isShared()) {
        if (std::optional<SettingsWatch::Seen> seen = lookHere())
            takeLater(*std::move(seen));
        return;
    }
    if (worker.isBusy()) {
        noteUnansweredLook();
        return;
    }
    std::optional<BoardStatus> status;
    // Asked only once the worker is free, since statusIsDue() notes the time as it says yes: a
    // skipped look would otherwise use up that minute's report.
    if (statusIsDue())
        status = boardStatus();
    // What it saw is taken at the next tick, which wakes the window anyway.
    worker.runCollected(
        [watch = watch, status = std::move(status), folder = place.sharedFolder() / statusfolder::folderName,
         name = statusfolder::fileNameFor(computer, pathtext::utf8(place.localFile()))](const std::stop_token&) {
            // The status was put together before this look, so it tells what earlier looks found.
            // A look that throws leaves no status written.
            SettingsWatch::Seen seen = watch->look();
            if (status)
                statusfolder::report(folder, name, *status, statusMinute());
            return seen;
        },
        [this](const SettingsWatch::Seen& seen) { take(seen); });
}

std::optional<SettingsWatch::Seen> SettingsFollower::lookHere()
{
    try {
        SettingsWatch::Seen seen = watch->look();
        // Forgotten after a good look, so that the same failure coming back is logged again.
        lastLookFailure.clear();
        return seen;
    } catch (const std::exception& error) {
        // Once, not at each look.
        if (error.what() != std::exchange(lastLookFailure, error.what()))
            qCWarning(lcCountdown, "The settings could not be looked at (%s)", error.what());
        return std::nullopt;
    }
}

// What changed is taken in an event of its own, as from the worker: a look made during a tick
// does not change the window in the middle of that tick.
void SettingsFollower::takeLater(SettingsWatch::Seen seen)
{
    if (seen.settings || seen.unusable || seen.pictures)
        QMetaObject::invokeMethod(
            this, [this, seen = std::move(seen)] { take(seen); }, Qt::QueuedConnection);
}

std::chrono::seconds SettingsFollower::statusMinute()
{
    // Read once, at the first call. Unset, not a number, zero or negative all give 60.
    static const int seconds = qEnvironmentVariableIntValue("OMBRIK_STATUS_MINUTE");
    return std::chrono::seconds(seconds > 0 ? seconds : 60);
}

void SettingsFollower::setScreen(std::string text)
{
    screen = std::move(text);
}

void SettingsFollower::setClock(std::string text)
{
    clock = std::move(text);
}

std::string SettingsFollower::boardValueIn(const Settings& shown, std::string_view key) const
{
    std::string value = shown.holds(key) ? text::trim(shown.read(key)) : std::string();
    if (!value.empty() || !local.holds(key))
        return value;
    return text::trim(local.read(key));
}

// About once a minute, and never more often than the looks that carry it.
bool SettingsFollower::statusIsDue()
{
    // The steady clock, because a wall clock set forward or back would hurry or hold up the
    // reports. With looks three seconds apart and a minute of 60, about every twentieth look
    // carries one.
    const auto now = std::chrono::steady_clock::now();
    if (lastStatus && now - *lastStatus < statusMinute())
        return false;
    lastStatus = now;
    return true;
}

BoardStatus SettingsFollower::boardStatus() const
{
    const auto now = std::chrono::system_clock::now();
    BoardStatus status;
    status.className = className.empty() ? computer : className;
    status.computer = computer;
    status.version = OMBRIK_VERSION;
    status.source = m_source.panelLine(now);
    status.sharedFileTime = m_source.sharedFileTime ? timeText(*m_source.sharedFileTime) : std::string();
    status.mistake = m_source.mistakeText();
    status.screen = screen;
    status.clock = clock;
    status.started = started;
    status.written = timeText(now);
    return status;
}

// Two looks skipped, six seconds and more: the folder is said not to answer until a look returns.
void SettingsFollower::noteUnansweredLook()
{
    if (++unansweredLooks < 2 || m_source.notAnswering)
        return;
    m_source.notAnswering = true;
    if (onSourceChanged)
        onSourceChanged();
}

void SettingsFollower::takeSource(const SettingsWatch::Seen& seen)
{
    // Done before the return below, so that later saves and reports go to the folder this look
    // settled on.
    if (seen.sharedFolder) {
        place.chooseSharedFolder(*seen.sharedFolder);
        m_source.sharedFolder = *seen.sharedFolder;
    }
    // Without a reading nothing new is known of the folder, as with the empty Seen of a start that
    // waited in vain, and what was known stays.
    if (!seen.sharedReading)
        return;
    unansweredLooks = 0;
    m_source.notAnswering = false;
    if (*seen.sharedReading == FileProblem::None) {
        m_source.unreachable.reset();
        m_source.lastRead = std::chrono::system_clock::now();
    } else {
        m_source.unreachable = seen.sharedReading;
    }
    if (seen.settings)
        m_source.shown = SettingsSource::Shown::Shared;
    if (seen.sharedFileTime)
        m_source.sharedFileTime = seen.sharedFileTime;
    m_source.mistake = seen.refused ? std::optional(mistakeIn(*seen.refused)) : std::nullopt;
}

void SettingsFollower::take(const SettingsWatch::Seen& seen)
{
    // Brought up to date before the callbacks, so that one asking source() gets the new state.
    takeSource(seen);
    if (seen.sharedReading && onSourceChanged)
        onSourceChanged();
    if (seen.settings && onChanged) {
        qCInfo(lcCountdown, "The settings were changed: those of %s are shown",
               pathtext::utf8(seen.settings->path()).c_str());
        onChanged(*seen.settings);
    }
    if (seen.unusable && onUnusable) {
        if (const std::optional<std::string> key = seen.unusable->unusableKey(DateTimeFormat::user()))
            onUnusable(*seen.unusable, *key);
    }
    if (seen.pictures && onPicturesChanged)
        onPicturesChanged(*seen.pictures);
}

void SettingsFollower::save(ProfileFile::Values values, std::function<void(const SaveResult&)> done)
{
    if (!place.isShared()) {
        const SaveResult result = saveHere(values);
        // The look comes before done, but what it finds is queued by takeLater(), so done is told
        // first and onChanged follows.
        if (result.outcome == SaveResult::Outcome::Saved)
            lookNow();
        done(result);
        return;
    }
    saveDone = std::move(done);
    saveGate = std::make_shared<CommitGate>();
    const int number = ++saves;
    // The task gets its own copy of place, which takeSource() may change on the window's thread
    // meanwhile; the gate is shared, so that giveUpSave() can reach the save.
    worker.run([place = place, values = std::move(values),
                gate = saveGate](const std::stop_token&) { return saveShared(place, values, *gate); },
               [this, number](const SaveResult& result) { saved(number, result); });
    saveTimer.start(saveLimit);
}

std::string SettingsFollower::failureText(const SaveResult& result) const
{
    if (place.isShared())
        return settingsadvice::sharedSaveFailure(result, place.sharedFolder());
    return settingsadvice::saveFailure(result.problem, place.localFile());
}

// A save that has not begun to replace the file by now never does; one that has may land.
void SettingsFollower::giveUpSave()
{
    const bool givenUp = saveGate->giveUp();
    saved(saves, SaveResult{givenUp ? SaveResult::Outcome::NotAnswered : SaveResult::Outcome::MayHaveLanded});
}

void SettingsFollower::saved(int save, const SaveResult& result)
{
    // Two answers can come for one save, the worker's and the time limit's: the first empties
    // saveDone and the second ends here. The number keeps a late result from answering a newer
    // save.
    if (save != saves || !saveDone)
        return;
    saveTimer.stop();
    if (result.outcome == SaveResult::Outcome::Saved)
        lookNow();
    // Emptied before it is called, so that done may start another save without its new callback
    // being wiped.
    std::exchange(saveDone, nullptr)(result);
}

SaveResult SettingsFollower::saveHere(const ProfileFile::Values& values) const
{
    try {
        SettingsFile(place.localFile()).write(values);
        return SaveResult{};
    } catch (const FileWriteError& failure) {
        return SaveResult{SaveResult::Outcome::Refused, failure.problem()};
    }
}

SaveResult SettingsFollower::saveShared(const SettingsPlace& place, const ProfileFile::Values& values, CommitGate& gate)
{
    // Waiting behind a look the folder did not answer, it was given up before it began.
    if (gate.givenUp())
        return SaveResult{SaveResult::Outcome::NotAnswered};
    const std::filesystem::path path = place.settingsFile();
    std::error_code error;
    if (std::filesystem::is_symlink(path, error))
        return SaveResult{SaveResult::Outcome::Refused, FileProblem::NotAFile};
    // An exception other than FileWriteError ends the task without a result; the save timer then
    // gives the answer.
    try {
        SettingsFile(path).write(values, &gate);
        return SaveResult{};
    } catch (const FileWriteError& failure) {
        return SaveResult{SaveResult::Outcome::Refused, failure.problem()};
    }
}
