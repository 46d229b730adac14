// A settings path that holds no file the program can read, or none it can make: the display starts
// with the settings it ships, ticking, and says once in Chinese which file is the trouble.
#include "support/ApplicationMain.h"
#include "WindowTestSupport.h"
#include "toolkit/application/Application.h"
#include "window/Unit1.h"

#include <QElapsedTimer>
#include <QTest>

#include <filesystem>
#include <fstream>
#include <optional>

#ifndef _WIN32
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#endif

namespace {

#ifndef _WIN32
// Runs the program as another user, where `wanted` and the test runs as root, for which file modes
// stop nothing.
class AsAnotherUser {
public:
    explicit AsAnotherUser(bool wanted) : active(wanted && geteuid() == 0 && seteuid(nobody) == 0) {}
    ~AsAnotherUser()
    {
        // Back to root for the rows after this one, or nothing after it is what it says.
        if (active && seteuid(0) != 0)
            std::abort();
    }
    AsAnotherUser(const AsAnotherUser&) = delete;
    AsAnotherUser& operator=(const AsAnotherUser&) = delete;

    const bool active;

private:
    static constexpr uid_t nobody = 65534;
};
#endif

} // namespace

class UnusableSettingsTest : public QObject {
    Q_OBJECT

private slots:
    void theShippedSettingsStartAndTheFileIsNamed_data()
    {
        QTest::addColumn<QString>("state");
        QTest::addColumn<QString>("problem");
        QTest::newRow("a folder named opt.ini") << "folder"
                                                << "不是普通文件";
        QTest::newRow("zy a file") << "zy a file"
                                   << "不是文件夹";
#ifndef _WIN32
        QTest::newRow("a FIFO") << "fifo"
                                << "不是普通文件";
        QTest::newRow("a link to /dev/zero") << "device"
                                             << "不是普通文件";
        QTest::newRow("a file the user may not read") << "unreadable"
                                                      << "没有读取它的权限";
        QTest::newRow("a folder the user may not write to, no zy") << "unwritable"
                                                                   << "程序所在的文件夹不能写入";
#endif
    }

    void theShippedSettingsStartAndTheFileIsNamed()
    {
        QFETCH(QString, state);
        QFETCH(QString, problem);
        SettingsOnDisk settings;
        const std::filesystem::path zy = SettingsOnDisk::folder();
        const std::filesystem::path file = SettingsOnDisk::path();
        if (state == "folder") {
            std::filesystem::create_directories(file);
        } else if (state == "zy a file") {
            std::ofstream(zy) << "not a folder";
#ifndef _WIN32
        } else if (state == "fifo") {
            std::filesystem::create_directories(zy);
            QCOMPARE(mkfifo(file.c_str(), 0600), 0);
        } else if (state == "device") {
            std::filesystem::create_directories(zy);
            std::filesystem::create_symlink("/dev/zero", file);
        } else if (state == "unreadable") {
            settings.write(SettingsOnDisk::complete());
            std::filesystem::permissions(file,
                                         std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
#endif
        }
        MessageBoxAnswerer answerer;
        QElapsedTimer sinceTheMessage;
        // The window reads the settings as it is made: as that user.
        std::optional<TForm1> form;
        {
#ifndef _WIN32
            const bool asAnotherUser = state == "unreadable" || state == "unwritable";
            const AsAnotherUser user(asAnotherUser);
            if (asAnotherUser && !user.active)
                QSKIP("Only root can run the program as a user whom the file's mode stops");
            // A build folder inside a private one (a temporary clone) is out of that user's reach.
            if (state == "unwritable" &&
                faccessat(AT_FDCWD, programfolder::path().c_str(), R_OK | X_OK, AT_EACCESS) != 0)
                QSKIP("The program's folder is out of another user's reach here");
#endif
            form.emplace();
            form->show();
            sinceTheMessage.start();
        }
        QCOMPARE(answerer.seen.size(), std::size_t(1));
        const QString text = answerer.seen[0].text;
        QCOMPARE(text.section(QLatin1Char('\n'), 0, 0), QStringLiteral("有错!请查验。"));
        QVERIFY2(text.contains(nativePath(state == "zy a file" ? zy : file)), qPrintable(text));
        QVERIFY2(text.contains(problem), qPrintable(text));
        QVERIFY2(text.contains(QStringLiteral("随附的默认设置")), qPrintable(text));
        // The shipped title and a countdown that ticks, within a second of the message.
        QCOMPARE(form->Label2->caption(), std::string("距离2027年高考\r\n还有"));
        const std::string first = form->Label14->caption();
        QVERIFY2(first.ends_with("秒"), first.c_str());
        QTRY_VERIFY(form->Label14->caption() != first);
        QVERIFY(sinceTheMessage.elapsed() < 1500);
        QCOMPARE(form->Label2->x(), (form->width() - form->Label2->width()) / 2);
        QCOMPARE(answerer.seen.size(), std::size_t(1));
    }
};

APPLICATION_TEST_MAIN(UnusableSettingsTest)
#include "UnusableSettingsTest.moc"
