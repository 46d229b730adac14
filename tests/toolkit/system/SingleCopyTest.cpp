// One running copy per folder, with copies as separate processes: this program started again,
// each copy reporting on its output what it did and taking commands on its input.
#include "support/TemporaryFolder.h"
#include "toolkit/application/Application.h"
#include "toolkit/system/SingleCopy.h"

#include <QProcess>
#include <QTest>
#include <QThread>
#include <QWidget>

#include <cstdio>
#include <optional>
#include <iostream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#ifndef Q_OS_WIN
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#endif

namespace {

void say(const char* what)
{
    std::printf("%s\n", what);
    std::fflush(stdout);
}

void obey(QWidget& window, const std::string& command)
{
    if (command == "minimize") {
        window.showMinimized();
        say("minimized");
    } else if (command == "state") {
        say(window.isMinimized() ? "minimized" : "shown");
    } else if (command == "close") {
        Application::terminate();
        say("closing");
    }
}

// A copy in the folder `argv[2]`, with a window as the program's.
int runCopy(int argc, char* argv[])
{
    QApplication application(argc, argv);
    SingleCopy copy{std::filesystem::path(argv[2])};
    if (!copy.claim()) {
        say("forwarded");
        return 0;
    }
    QWidget window;
    window.resize(320, 200);
    window.show();
    const bool served = copy.serve(&window, &Application::isTerminated);
    // What could not be made, as the calls return it, on the line after.
    if (copy.error() == SingleCopy::Error::LockError)
        say("running without its lock");
    else if (!served)
        say("running without its socket");
    else
        say("running");
    std::thread([&window] {
        std::string line;
        while (std::getline(std::cin, line))
            QMetaObject::invokeMethod(
                &window, [&window, line] { obey(window, line); }, Qt::QueuedConnection);
    }).detach();
    const int result = QApplication::exec();
    // As the program after a save, still ending when the user starts it again.
    QThread::msleep(3000);
    say("ending");
    return result;
}

// Variables set for a copy, or with no value unset.
using Environment = std::vector<std::pair<QString, std::optional<std::filesystem::path>>>;

class Copy {
public:
    // `environment`: where the copy keeps its socket (XDG_RUNTIME_DIR, TMPDIR), where not the
    // user's own; its log is then read, not passed on.
    explicit Copy(const std::filesystem::path& folder, const Environment& environment = {})
    {
        if (!environment.empty()) {
            QProcessEnvironment changed = QProcessEnvironment::systemEnvironment();
            for (const auto& [name, value] : environment) {
                if (value)
                    changed.insert(name, QString::fromStdU16String(value->u16string()));
                else
                    changed.remove(name);
            }
            process.setProcessEnvironment(changed);
        } else {
            process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        }
        process.start(QCoreApplication::applicationFilePath(),
                      {QStringLiteral("--copy"), QString::fromStdU16String(folder.u16string())});
    }
    ~Copy()
    {
        process.kill();
        process.waitForFinished();
    }

    // The copy's next line, waited for up to `limitMs`: a start under emulation takes seconds.
    QString nextLine(int limitMs = 60000)
    {
        while (!process.canReadLine()) {
            if (!process.waitForReadyRead(limitMs))
                return QStringLiteral("(nothing in %1 ms)").arg(limitMs);
        }
        return QString::fromLatin1(process.readLine()).trimmed();
    }

    // What the copy wrote in the program's log.
    QStringList logLines()
    {
        QStringList lines;
        for (const QString& line : QString::fromLocal8Bit(process.readAllStandardError()).split(QLatin1Char('\n')))
            if (line.startsWith(QStringLiteral("ombrik.countdown: ")))
                lines << line;
        return lines;
    }

    void tell(const char* command) { process.write(QByteArray(command) + '\n'); }

    QProcess process;
};

} // namespace

class SingleCopyTest : public QObject {
    Q_OBJECT

private slots:
    void aSecondStartBringsTheRunningCopyForward()
    {
        const TemporaryFolder folder;
        Copy first(folder.path());
        QCOMPARE(first.nextLine(), QStringLiteral("running"));
        first.tell("minimize");
        QCOMPARE(first.nextLine(), QStringLiteral("minimized"));
        Copy second(folder.path());
        QCOMPARE(second.nextLine(), QStringLiteral("forwarded"));
        QVERIFY(second.process.waitForFinished(60000));
        QCOMPARE(second.process.exitStatus(), QProcess::NormalExit);
        QCOMPARE(second.process.exitCode(), 0);
        // The running copy's window is restored; the system may take a moment to tell it.
        QString state;
        for (int attempt = 0; attempt < 50 && state != QStringLiteral("shown"); ++attempt) {
            first.tell("state");
            state = first.nextLine();
            QTest::qWait(100);
        }
        QCOMPARE(state, QStringLiteral("shown"));
    }

    void aCopyInAnotherFolderRunsBeside()
    {
        const TemporaryFolder folder;
        const TemporaryFolder otherFolder;
        Copy first(folder.path());
        QCOMPARE(first.nextLine(), QStringLiteral("running"));
        Copy second(otherFolder.path());
        QCOMPARE(second.nextLine(), QStringLiteral("running"));
    }

    // Through a symbolic link on Linux, in other letter case on Windows: the same folder.
    void theSameFolderSpelledOtherwiseIsTheSameFolder()
    {
        const TemporaryFolder folder;
#ifdef Q_OS_WIN
        const std::filesystem::path otherSpelling =
            QString::fromStdU16String(folder.path().u16string()).toUpper().toStdU16String();
#else
        const std::filesystem::path otherSpelling = folder / "link";
        std::filesystem::create_directory_symlink(folder.path(), otherSpelling);
#endif
        Copy first(folder.path());
        QCOMPARE(first.nextLine(), QStringLiteral("running"));
        Copy second(otherSpelling);
        QCOMPARE(second.nextLine(), QStringLiteral("forwarded"));
    }

#ifndef Q_OS_WIN
    // Where the lock or the socket cannot be made, the copy runs all the same, and says why once.
    void whatCannotBeMadeIsSaidOnce_data()
    {
        QTest::addColumn<QString>("state");
        QTest::addColumn<QString>("started");
        QTest::addColumn<QString>("expected");
        QTest::newRow("a program folder that is not there") << "no folder"
                                                            << "running without its lock"
                                                            << "could not be made (No such file or directory)";
        QTest::newRow("a runtime folder too deep for a socket")
            << "deep"
            << "running without its socket"
            << "could not be made (its path is too long): a later start waits";
        QTest::newRow("a runtime folder of another user's")
            << "other user's"
            << "running"
            << "No runtime folder of the user's own (XDG_RUNTIME_DIR names no folder of the user's)";
        // Another user who made the program's folder in the shared temporary folder first would
        // get every later start's call: the copy makes no socket there.
        QTest::newRow("no runtime folder, the temporary one taken by another user")
            << "taken"
            << "running without its socket"
            << "is another user's): a later start waits";
    }

    void whatCannotBeMadeIsSaidOnce()
    {
        QFETCH(QString, state);
        QFETCH(QString, started);
        QFETCH(QString, expected);
        const TemporaryFolder folder;
        const TemporaryFolder runtime;
        const TemporaryFolder temporary;
        std::filesystem::path runtimeFolder = runtime / "run";
        if (state == "deep")
            runtimeFolder = runtime / std::string(100, 'd');
        std::filesystem::create_directories(runtimeFolder);
        std::filesystem::permissions(runtimeFolder, std::filesystem::perms::owner_all);
        Environment environment{{"XDG_RUNTIME_DIR", runtimeFolder}, { "TMPDIR", temporary.path() }};
        if (state == "other user's" && chown(runtimeFolder.c_str(), 65534, 65534) != 0)
            QSKIP("Only root can give a folder to another user");
        if (state == "taken") {
            if (std::filesystem::exists("/run/user/" + std::to_string(getuid())))
                QSKIP("The system keeps a runtime folder for this user");
            const std::filesystem::path taken = temporary / ("ombrik-countdown-" + std::to_string(getuid()));
            std::filesystem::create_directory(taken);
            if (chown(taken.c_str(), 65534, 65534) != 0)
                QSKIP("Only root can give a folder to another user");
            environment[0].second.reset();
        }
        Copy copy(state == "no folder" ? folder / "gone" : folder.path(), environment);
        QCOMPARE(copy.nextLine(), started);
        copy.tell("close");
        QCOMPARE(copy.nextLine(), QStringLiteral("closing"));
        QVERIFY(copy.process.waitForFinished(60000));
        const QStringList lines = copy.logLines();
        QCOMPARE(lines.size(), 1);
        QVERIFY2(lines[0].contains(expected), qPrintable(lines[0]));
    }

    // With no runtime folder, the socket goes into a folder of the user's own, made closed to
    // others before anything goes into it.
    void withoutARuntimeFolderTheSocketIsPrivate()
    {
        if (std::filesystem::exists("/run/user/" + std::to_string(getuid())))
            QSKIP("The system keeps a runtime folder for this user");
        const TemporaryFolder folder;
        const TemporaryFolder temporary;
        const Environment environment{{"XDG_RUNTIME_DIR", std::nullopt}, { "TMPDIR", temporary.path() }};
        Copy first(folder.path(), environment);
        QCOMPARE(first.nextLine(), QStringLiteral("running"));
        const std::filesystem::path own = temporary / ("ombrik-countdown-" + std::to_string(getuid()));
        QCOMPARE(std::filesystem::status(own).permissions(), std::filesystem::perms::owner_all);
        QVERIFY(!std::filesystem::is_empty(own));
        Copy second(folder.path(), environment);
        QCOMPARE(second.nextLine(), QStringLiteral("forwarded"));
    }

    // The lock is the folder's, whatever the start's environment or the path it was reached by: an
    // autostart beside a start from cron, a bind mount.
    void startsInOtherEnvironmentsGiveOneWindow_data()
    {
        QTest::addColumn<QString>("second");
        QTest::newRow("without a runtime folder") << "no runtime folder";
        QTest::newRow("through a bind mount") << "bind mount";
    }

    void startsInOtherEnvironmentsGiveOneWindow()
    {
        QFETCH(QString, second);
        const TemporaryFolder folder;
        const TemporaryFolder runtime;
        const TemporaryFolder temporary;
        std::filesystem::permissions(runtime.path(), std::filesystem::perms::owner_all);
        const Environment environment{{"XDG_RUNTIME_DIR", runtime.path()}, { "TMPDIR", temporary.path() }};
        std::filesystem::path secondFolder = folder.path();
        Environment secondEnvironment = environment;
        const TemporaryFolder mountPoint;
        if (second == "bind mount") {
            secondFolder = mountPoint.path();
            if (QProcess::execute(QStringLiteral("mount"),
                                  {QStringLiteral("--bind"), QString::fromStdU16String(folder.path().u16string()),
                                   QString::fromStdU16String(secondFolder.u16string())}) != 0)
                QSKIP("No bind mount can be made here");
        } else {
            secondEnvironment[0].second.reset();
        }
        {
            Copy first(folder.path(), environment);
            QCOMPARE(first.nextLine(), QStringLiteral("running"));
            Copy later(secondFolder, secondEnvironment);
            QCOMPARE(later.nextLine(), QStringLiteral("forwarded"));
        }
        if (second == "bind mount")
            QProcess::execute(QStringLiteral("umount"), {QString::fromStdU16String(secondFolder.u16string())});
    }

    // A later start that gave up waiting has gone when the running copy answers it: the copy runs
    // on (no SIGPIPE) and answers the next.
    void aCallerThatHasGoneCostsNothing()
    {
        const TemporaryFolder folder;
        const TemporaryFolder runtime;
        std::filesystem::permissions(runtime.path(), std::filesystem::perms::owner_all);
        const Environment environment{{ "XDG_RUNTIME_DIR", runtime.path() }};
        Copy first(folder.path(), environment);
        QCOMPARE(first.nextLine(), QStringLiteral("running"));
        std::optional<std::filesystem::path> socketPath;
        for (const auto& entry : std::filesystem::directory_iterator(runtime.path()))
            if (entry.path().extension() == ".socket")
                socketPath = entry.path();
        QVERIFY(socketPath.has_value());
        for (int caller = 0; caller < 3; ++caller) {
            const int connection = socket(AF_UNIX, SOCK_STREAM, 0);
            sockaddr_un address{};
            address.sun_family = AF_UNIX;
            std::strncpy(address.sun_path, socketPath->c_str(), sizeof address.sun_path - 1);
            QCOMPARE(::connect(connection, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
            ::close(connection);
        }
        QTest::qWait(200);
        first.tell("state");
        QCOMPARE(first.nextLine(), QStringLiteral("shown"));
        Copy second(folder.path(), environment);
        QCOMPARE(second.nextLine(), QStringLiteral("forwarded"));
    }
#endif

    void aKilledCopyHoldsNothing()
    {
        const TemporaryFolder folder;
        Copy first(folder.path());
        QCOMPARE(first.nextLine(), QStringLiteral("running"));
        first.process.kill();
        QVERIFY(first.process.waitForFinished(60000));
        Copy second(folder.path());
        QCOMPARE(second.nextLine(), QStringLiteral("running"));
    }

    // The save's message asks the user to start the program again; a start at once comes while
    // the copy is still ending, and must run once it has ended, not be turned away.
    void aCopyThatIsEndingIsWaitedFor()
    {
        const TemporaryFolder folder;
        Copy first(folder.path());
        QCOMPARE(first.nextLine(), QStringLiteral("running"));
        first.tell("close");
        QCOMPARE(first.nextLine(), QStringLiteral("closing"));
        Copy second(folder.path());
        QCOMPARE(second.nextLine(), QStringLiteral("running"));
        // The first said it was ending before it let go, so its line is there already; had the
        // second run beside it, the line would come seconds later.
        QCOMPARE(first.nextLine(500), QStringLiteral("ending"));
    }
};

int main(int argc, char* argv[])
{
    if (argc == 3 && std::string(argv[1]) == "--copy")
        return runCopy(argc, argv);
    QApplication application(argc, argv);
    SingleCopyTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "SingleCopyTest.moc"
