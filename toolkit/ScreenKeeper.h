#pragma once

#include <memory>

class QDBusPendingCall;

// Keeps the screen on for as long as it lives: neither the screen saver nor display power saving
// blanks it. On Windows it asks the system to keep the display on. Under X it suspends the X
// screen saver and, where the session bus offers the desktop's screen-saver service, holds that
// service's inhibition. Made after the application object, on the window's thread.
class ScreenKeeper {
public:
    ScreenKeeper();
    ~ScreenKeeper();
    ScreenKeeper(const ScreenKeeper&) = delete;
    ScreenKeeper& operator=(const ScreenKeeper&) = delete;

private:
#ifndef _WIN32
    void inhibitDesktopScreenSaver();
    void releaseDesktopScreenSaver();

    bool xScreenSaverSuspended = false;
    // Its reply holds the cookie that ends the inhibition.
    std::unique_ptr<QDBusPendingCall> inhibition;
#endif
};
