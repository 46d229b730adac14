#include "toolkit/ScreenKeeper.h"

#include "toolkit/Application.h"

#ifdef _WIN32

#include <windows.h>

ScreenKeeper::ScreenKeeper()
{
    SetThreadExecutionState(ES_CONTINUOUS | ES_DISPLAY_REQUIRED | ES_SYSTEM_REQUIRED);
}

ScreenKeeper::~ScreenKeeper()
{
    SetThreadExecutionState(ES_CONTINUOUS);
}

#else

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCall>
#include <QDBusPendingReply>
#include <QFileInfo>
#include <QGuiApplication>

#include <X11/Xlib.h>
#include <X11/extensions/scrnsaver.h>

namespace {

const QString desktopService = QStringLiteral("org.freedesktop.ScreenSaver");
const QString desktopPath = QStringLiteral("/org/freedesktop/ScreenSaver");
const QString inhibitionReason = QStringLiteral("倒计时正在全屏显示");

// Qt's own connection to the X server, when the window is shown on one.
Display* xDisplay()
{
    const auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->display() : nullptr;
}

bool suspendXScreenSaver(bool suspend)
{
    Display* display = xDisplay();
    int eventBase = 0;
    int errorBase = 0;
    if (!display || !XScreenSaverQueryExtension(display, &eventBase, &errorBase))
        return false;
    // Holds off display power saving too; the server also ends it when our connection closes.
    XScreenSaverSuspend(display, suspend);
    XFlush(display);
    return true;
}

// A session bus that is there to be reached. Without one, the bus library would try to start one
// (with dbus-launch), which is not ours to do, and which holds up the first frame.
bool hasSessionBus()
{
    if (qEnvironmentVariableIsSet("DBUS_SESSION_BUS_ADDRESS"))
        return true;
    const QString runtimeFolder = qEnvironmentVariable("XDG_RUNTIME_DIR");
    return !runtimeFolder.isEmpty() && QFileInfo::exists(runtimeFolder + QStringLiteral("/bus"));
}

QDBusMessage desktopCall(const QString& method, const QVariantList& arguments)
{
    QDBusMessage call = QDBusMessage::createMethodCall(desktopService, desktopPath, desktopService, method);
    call.setArguments(arguments);
    return call;
}

} // namespace

ScreenKeeper::ScreenKeeper()
{
    xScreenSaverSuspended = suspendXScreenSaver(true);
    inhibitDesktopScreenSaver();
}

ScreenKeeper::~ScreenKeeper()
{
    releaseDesktopScreenSaver();
    if (xScreenSaverSuspended)
        suspendXScreenSaver(false);
}

// Asked without waiting, so that a slow or absent desktop service never holds up the first frame.
void ScreenKeeper::inhibitDesktopScreenSaver()
{
    if (!hasSessionBus())
        return;
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return;
    const QVariantList arguments{QString::fromStdString(Application::title()), inhibitionReason};
    inhibition = std::make_unique<QDBusPendingCall>(bus.asyncCall(desktopCall("Inhibit", arguments)));
}

void ScreenKeeper::releaseDesktopScreenSaver()
{
    if (!inhibition)
        return;
    inhibition->waitForFinished();
    const QDBusPendingReply<unsigned> cookie = *inhibition;
    if (cookie.isValid())
        QDBusConnection::sessionBus().call(desktopCall("UnInhibit", {cookie.value()}), QDBus::Block, 1000);
}

#endif
