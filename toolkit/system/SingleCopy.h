#pragma once

#include <QString>
#include <QWidget>

#include <memory>

// One running copy per program folder: a second start from the same folder (a double click too
// many) brings the running copy's window forward, restored if it was minimized, instead of laying
// a second full-screen window over it. Copies in other folders, each with settings of its own,
// run side by side. A copy that was killed or crashed holds nothing; one that is closing is
// waited for. Made after the application object, on the window's thread.
class SingleCopy {
public:
    // `folder`: the program's folder, whose copies this one keeps to one.
    explicit SingleCopy(const QString& folder);
    ~SingleCopy();
    SingleCopy(const SingleCopy&) = delete;
    SingleCopy& operator=(const SingleCopy&) = delete;

    // Whether this copy is now the folder's only one and is to run. Otherwise the running copy was
    // brought forward, or did not answer for ten seconds. Where no copy can be kept to one (no
    // folder for the lock, say), every copy runs.
    bool claim();

    // Brings `window` forward whenever a later start from the same folder asks, until the
    // application is ending.
    void serve(QWidget* window);

private:
    // How long a later start waits for an answer from the running copy's window.
    static constexpr int answerLimitMs = 2000;

    // This system's part of claim(): whether the folder's lock is now this copy's, or cannot be
    // had at all, after waiting up to `waitMs` for it; and whether the running copy, asked, has
    // brought its window forward.
    bool takeLock(int waitMs);
    bool askRunningCopyForward();

    // Which folder the copies share, as a name the system can hold: the same for every spelling
    // of the folder that the system takes for the same one.
    static QString nameFor(const QString& folder);

    struct Hold;
    std::unique_ptr<Hold> hold;
};
