#pragma once

#include <QString>

#include <memory>

// Keeps the screen on for as long as it lives: neither the screen saver nor display power saving
// blanks it. On Windows it asks the system to keep the display on. Under X it suspends the X
// screen saver and, where the session bus offers the desktop's screen-saver service, holds that
// service's inhibition. Made after the application object, on the window's thread, in a process
// whose environment processenvironment::prepareForQt() set. What it cannot hold it says once in
// the program's log.
class ScreenKeeper {
public:
    // `application`: the name the desktop shows for who keeps the screen on.
    explicit ScreenKeeper(const QString& application);
    ~ScreenKeeper();
    ScreenKeeper(const ScreenKeeper&) = delete;
    ScreenKeeper& operator=(const ScreenKeeper&) = delete;

private:
    // What is held for as long as the screen is kept on.
    struct Hold;
    std::unique_ptr<Hold> hold;
};
