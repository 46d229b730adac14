#pragma once

#include <QString>

#include <filesystem>
#include <QWidget>

#include <functional>
#include <memory>

// One running copy per program folder: a second start from the same folder (a double click too
// many) brings the running copy's window forward, restored if it was minimized, or the box it
// shows over it, instead of laying a second full-screen window over it. Copies in other folders, each with settings of
// its own, run side by side. A copy that was killed or crashed holds nothing; one that is closing is waited for. Made
// after the application object, on the window's thread.
class SingleCopy {
public:
    // `folder`: the program's folder, whose copies this one keeps to one, in the system's own
    // bytes: a name that is not UTF-8 (unzipped from a Chinese Windows) is still the same folder.
    explicit SingleCopy(const std::filesystem::path& folder);
    ~SingleCopy();
    SingleCopy(const SingleCopy&) = delete;
    SingleCopy& operator=(const SingleCopy&) = delete;

    // What a call could not make, as QLockFile::LockError says why a lock failed, and
    // errorString() in words. The copy runs on without it, and the call says so once in the
    // program's log.
    enum class Error {
        NoError,
        LockError,   // the folder's lock: every copy runs
        SocketError, // what later starts ask: they wait for this copy to end instead
    };

    // Whether this copy is now the folder's only one and is to run. Otherwise the running copy was
    // brought forward, or did not answer for ten seconds. Where no copy can be kept to one (no
    // folder for the lock, say), every copy runs, and error() says so.
    bool claim();
    Error error() const { return m_error; }
    QString errorString() const { return m_errorString; }

    // Brings `window` forward whenever a later start from the same folder asks, unless `isEnding`
    // says the application is ending, in which case that start waits for this copy's end. False
    // where later starts cannot ask (error() says why): they wait for this copy's end instead.
    bool serve(QWidget* window, std::function<bool()> isEnding);

private:
    enum class Lock { Taken, Busy, Unavailable };

    // How long a later start waits for an answer from the running copy's window.
    static constexpr int answerLimitMs = 2000;

    // This system's part of claim(): whether the folder's lock is now this copy's, another's, or
    // cannot be had at all, after waiting up to `waitMs` for it; and whether the running copy,
    // asked, has brought its window forward.
    Lock takeLock(int waitMs);
    bool askRunningCopyForward();
    // Says once in the log what could not be made, and why; false, for the call that failed.
    bool fail(Error error, const QString& what, const QString& why);

    // Which folder the copies share, as a name the system can hold: the same for every spelling
    // of the folder that the system takes for the same one.
    static QString nameFor(const QString& folder);

    struct Hold;
    std::unique_ptr<Hold> hold;
    Error m_error = Error::NoError;
    QString m_errorString;
};
