// Runs on a virtual X server and a session bus of its own, both started here, so that the server's
// screen saver can be set to come on after one second and the desktop's screen-saver service can be
// played by the test.
#include "toolkit/system/ScreenKeeper.h"

#include <QApplication>
#include <QDBusConnection>
#include <QtTest>

#include <X11/Xlib.h>
#include <X11/extensions/scrnsaver.h>

#include <csignal>
#include <cstdlib>
#include <mutex>
#include <stdexcept>
#include <string>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

// A server that tells where it listens by writing one line to a descriptor named on its command
// line, where "{fd}" stands; stopped when the object goes.
class Server {
public:
    explicit Server(std::vector<std::string> arguments)
    {
        int channel[2];
        if (pipe(channel) != 0)
            throw std::runtime_error("no pipe");
        for (std::string& argument : arguments) {
            if (const auto at = argument.find("{fd}"); at != std::string::npos)
                argument.replace(at, 4, std::to_string(channel[1]));
        }
        process = fork();
        if (process == 0) {
            prctl(PR_SET_PDEATHSIG, SIGTERM); // not left behind by a test that aborts
            close(channel[0]);
            std::vector<char*> argv;
            for (std::string& argument : arguments)
                argv.push_back(argument.data());
            argv.push_back(nullptr);
            execvp(argv[0], argv.data());
            _exit(127);
        }
        close(channel[1]);
        char c = 0;
        while (read(channel[0], &c, 1) == 1 && c != '\n')
            line += c;
        close(channel[0]);
        if (line.empty())
            throw std::runtime_error(arguments[0] + " did not start");
    }
    ~Server()
    {
        kill(process, SIGTERM);
        waitpid(process, nullptr, 0);
    }
    Server(const Server&) = delete;
    Server& operator=(const Server&) = delete;

    const std::string& firstLine() const { return line; }

private:
    pid_t process = -1;
    std::string line;
};

// Stands in for the desktop's screen-saver service on the session bus while it lives. It answers
// from a thread of its own, so that blocking calls from the test's thread get their replies.
class FakeDesktopScreenSaver : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.ScreenSaver")

public:
    FakeDesktopScreenSaver() : connection(QDBusConnection::connectToBus(QDBusConnection::SessionBus, "desktop"))
    {
        moveToThread(&thread);
        thread.start();
        registered = connection.registerService(service) &&
            connection.registerObject(path, this, QDBusConnection::ExportAllSlots);
    }
    ~FakeDesktopScreenSaver()
    {
        connection.unregisterObject(path);
        connection.unregisterService(service);
        QDBusConnection::disconnectFromBus("desktop");
        thread.quit();
        thread.wait();
    }

    bool isRegistered() const { return registered; }
    QStringList calls() const
    {
        const std::lock_guard lock(mutex);
        return received;
    }

public slots:
    uint Inhibit(const QString& application, const QString& reason)
    {
        const std::lock_guard lock(mutex);
        received << QStringLiteral("Inhibit %1 (%2)").arg(application, reason);
        return 42;
    }
    void UnInhibit(uint cookie)
    {
        const std::lock_guard lock(mutex);
        received << QStringLiteral("UnInhibit %1").arg(cookie);
    }

private:
    static constexpr auto service = "org.freedesktop.ScreenSaver";
    static constexpr auto path = "/org/freedesktop/ScreenSaver";
    QThread thread;
    QDBusConnection connection;
    bool registered = false;
    mutable std::mutex mutex;
    QStringList received;
};

} // namespace

static QStringList threadNames()
{
    QStringList names;
    for (const QString& thread : QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile comm(QStringLiteral("/proc/self/task/%1/comm").arg(thread));
        if (comm.open(QIODevice::ReadOnly))
            names << QString::fromLocal8Bit(comm.readAll()).trimmed();
    }
    return names;
}

class ScreenKeeperTest : public QObject {
    Q_OBJECT

private:
    Display* probe = nullptr;

    // Starts the server's idle time afresh and says whether its screen saver has come on a
    // little after its one-second timeout.
    bool screenSaverComesOn()
    {
        XForceScreenSaver(probe, ScreenSaverReset);
        XSync(probe, False);
        QTest::qWait(1800);
        XScreenSaverInfo* info = XScreenSaverAllocInfo();
        XScreenSaverQueryInfo(probe, DefaultRootWindow(probe), info);
        const bool on = info->state == ScreenSaverOn;
        XFree(info);
        return on;
    }

private slots:
    void initTestCase()
    {
        probe = XOpenDisplay(nullptr);
        QVERIFY(probe);
        XSetScreenSaver(probe, 1, 0, DontPreferBlanking, AllowExposures);
    }

    void cleanupTestCase() { XCloseDisplay(probe); }

    // A kiosk's session without a bus: the bus is not asked for, so that neither its library nor
    // Qt's thread for it is loaded. First, before any test has had Qt connect to the bus.
    void asksNoBusWhoseSocketIsMissing()
    {
        const QByteArray bus = qgetenv("DBUS_SESSION_BUS_ADDRESS");
        qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/ombrik-countdown/bus");
        QTest::ignoreMessage(QtWarningMsg,
                             QRegularExpression("desktop's screen saver could not be inhibited "
                                                "\\(no session bus at /nonexistent/ombrik-countdown/bus\\)"));
        {
            const ScreenKeeper keeper(QStringLiteral("Ombrik倒计时软件"));
            QVERIFY(!screenSaverComesOn());
        }
        qputenv("DBUS_SESSION_BUS_ADDRESS", bus);
        QVERIFY2(!threadNames().contains(QStringLiteral("QDBusConnection")), qPrintable(threadNames().join(' ')));
    }

    void keepsTheXScreenSaverOffWhileItLives()
    {
        QVERIFY(screenSaverComesOn());
        {
            // No desktop service on the bus yet: that must do no harm, and is said once.
            QTest::ignoreMessage(QtWarningMsg,
                                 QRegularExpression("desktop's screen saver could not be inhibited "
                                                    "\\(org.freedesktop.DBus.Error.ServiceUnknown"));
            const ScreenKeeper keeper(QStringLiteral("Ombrik倒计时软件"));
            QVERIFY(!screenSaverComesOn());
        }
        QVERIFY(screenSaverComesOn());
    }

    void holdsTheDesktopInhibitionWhileItLives()
    {
        const FakeDesktopScreenSaver service;
        QVERIFY(service.isRegistered());
        {
            const ScreenKeeper keeper(QStringLiteral("Ombrik倒计时软件"));
            QTRY_COMPARE(service.calls(), QStringList{"Inhibit Ombrik倒计时软件 (倒计时正在全屏显示)"});
        }
        QCOMPARE(service.calls().value(1), "UnInhibit 42");
    }
};

int main(int argc, char* argv[])
{
    const Server display({"Xvfb", "-displayfd", "{fd}", "-screen", "0", "640x480x24", "-nolisten", "tcp", "-noreset"});
    const Server bus({"dbus-daemon", "--session", "--nofork", "--print-address={fd}"});
    setenv("DISPLAY", (":" + display.firstLine()).c_str(), 1);
    setenv("DBUS_SESSION_BUS_ADDRESS", bus.firstLine().c_str(), 1);
    setenv("QT_QPA_PLATFORM", "xcb", 1);
    QApplication application(argc, argv);
    ScreenKeeperTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "ScreenKeeperTest.moc"
