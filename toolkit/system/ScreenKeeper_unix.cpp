#include "toolkit/system/ScreenKeeper.h"

#include "toolkit/kernel/Logging.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCall>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QFileInfo>
#include <QGuiApplication>

#include <X11/Xlib.h>
#include <X11/extensions/scrnsaver.h>

#include <optional>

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
    if (!display || !XScreenSaverQueryExtension(display, &eventBase, &errorBase)) {
        if (suspend)
            qCWarning(lcCountdown, "The X screen saver could not be suspended (%s): it may blank the screen",
                      display ? "the X server lacks the MIT-SCREEN-SAVER extension" : "no X display");
        return false;
    }
    // Holds off display power saving too; the server also ends it when our connection closes.
    XScreenSaverSuspend(display, suspend);
    XFlush(display);
    return true;
}

QDBusMessage desktopCall(const QString& method, const QVariantList& arguments)
{
    QDBusMessage call = QDBusMessage::createMethodCall(desktopService, desktopPath, desktopService, method);
    call.setArguments(arguments);
    return call;
}

void warnNotInhibited(const QString& why)
{
    qCWarning(lcCountdown, "The desktop's screen saver could not be inhibited (%s): it may blank the screen",
              qUtf8Printable(why));
}

// Where the session bus's address names a socket that is not there (a kiosk's X session without a
// bus): asking Qt for the bus would load the bus library and start a thread for nothing.
std::optional<QString> missingBusSocket()
{
    const QByteArray address = qgetenv("DBUS_SESSION_BUS_ADDRESS");
    const QByteArray prefix = "unix:path=";
    if (!address.startsWith(prefix) || address.contains(',') || address.contains(';'))
        return std::nullopt;
    const QString socket = QString::fromLocal8Bit(address.mid(prefix.size()));
    if (QFileInfo::exists(socket))
        return std::nullopt;
    return socket;
}

// Asked without waiting, so that a slow or absent desktop service never holds up the first frame.
// Its reply holds the cookie that ends the inhibition; a failed one is said when it comes.
std::unique_ptr<QDBusPendingCall> inhibitDesktopScreenSaver(const QString& application)
{
    if (const std::optional<QString> socket = missingBusSocket()) {
        warnNotInhibited(QStringLiteral("no session bus at ") + *socket);
        return nullptr;
    }
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        warnNotInhibited(QStringLiteral("no session bus: ") + bus.lastError().message());
        return nullptr;
    }
    const QVariantList arguments{application, inhibitionReason};
    auto inhibition = std::make_unique<QDBusPendingCall>(bus.asyncCall(desktopCall("Inhibit", arguments)));
    auto* watcher = new QDBusPendingCallWatcher(*inhibition, qApp);
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, [watcher] {
        if (watcher->isError())
            warnNotInhibited(watcher->error().name() + QStringLiteral(": ") + watcher->error().message());
        watcher->deleteLater();
    });
    return inhibition;
}

void releaseDesktopScreenSaver(QDBusPendingCall& inhibition)
{
    inhibition.waitForFinished();
    const QDBusPendingReply<unsigned> cookie = inhibition;
    if (cookie.isValid())
        QDBusConnection::sessionBus().call(desktopCall("UnInhibit", {cookie.value()}), QDBus::Block, 1000);
}

} // namespace

struct ScreenKeeper::Hold {
    bool xScreenSaverSuspended = false;
    std::unique_ptr<QDBusPendingCall> inhibition;
};

ScreenKeeper::ScreenKeeper(const QString& application) : hold(std::make_unique<Hold>())
{
    hold->xScreenSaverSuspended = suspendXScreenSaver(true);
    hold->inhibition = inhibitDesktopScreenSaver(application);
}

ScreenKeeper::~ScreenKeeper()
{
    if (hold->inhibition)
        releaseDesktopScreenSaver(*hold->inhibition);
    if (hold->xScreenSaverSuspended)
        suspendXScreenSaver(false);
}
