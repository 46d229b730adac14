// 开机自动运行 on Windows: the current user's Run entry kept in line with kaiji_qidong at the start
// and at each save, one entry for each program folder, another folder's left alone.
#include "support/ApplicationMain.h"
#include "WindowTestSupport.h"
#include "core/settings/Settings.h"
#include "toolkit/application/Application.h"
#include "toolkit/system/Autostart.h"
#include "window/Unit1.h"

#include <QCoreApplication>
#include <QDir>
#include <QSettings>
#include <QTest>

namespace {

// Runs the settings window against the real Run key of the current user and checks the program's
// entry after a start and after saves. The registry outlives each test: initTestCase plants an
// entry for another folder, the tests run in the order they are declared, and the second
// overwrites what the first leaves and removes it at its end. cleanupTestCase takes the planted
// entry away.
const QString runKey = QStringLiteral("HKEY_CURRENT_USER\\Software\\Microsoft\\Windows\\CurrentVersion\\Run");
const QString otherEntry = QStringLiteral("Ombrik倒计时-0badf00d");
const QString otherCommand = QStringLiteral("\"D:\\其他班\\ombrik-countdown.exe\"");

QString thisProgram()
{
    return QDir::toNativeSeparators(QCoreApplication::applicationFilePath());
}

// Reads through a new QSettings at each call; a missing entry gives an invalid QVariant, which is
// how the tests tell "removed" from "empty".
QVariant ownEntry()
{
    return QSettings(runKey, QSettings::NativeFormat).value(autostart::entryName(thisProgram()));
}

// A null value appends nothing, which stands for a file without the key; that is a different case
// from a stored "0".
SettingsOnDisk::Keys withAutostart(const char* value)
{
    SettingsOnDisk::Keys keys = SettingsOnDisk::complete();
    if (value)
        keys.emplace_back(settingskeys::autostart, value);
    return keys;
}

} // namespace

class AutostartTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        Application::setTitle("Ombrik倒计时软件");
        // A skip here skips the test functions too, so they can use the registry without asking
        // again.
        if (!autostart::isAvailable())
            QSKIP("Only Windows starts a program at login from the settings");
        QSettings(runKey, QSettings::NativeFormat).setValue(otherEntry, otherCommand);
    }

    void onAtTheStartOffAtASave()
    {
        SettingsOnDisk settings;
        settings.write(withAutostart("1"));
        MessageBoxAnswerer answerer;
        TForm1 form;
        form.show();
        form.preparePanel();
        QCOMPARE(ownEntry().toString(), "\"" + thisProgram() + "\"");
        QVERIFY(form.CheckBox1->isChecked());

        form.Label2DblClick();
        form.CheckBox1->setChecked(false);
        form.RzButton1Click();
        QCOMPARE(answerer.seen.back().text, QStringLiteral("保存成功！"));
        // Unticking removes the entry, while the file keeps the key with "0" instead of dropping
        // it.
        QVERIFY(!ownEntry().isValid());
        QCOMPARE(Settings::fromFile(SettingsOnDisk::path()).value().read(settingskeys::autostart), std::string("0"));
        QCOMPARE(QSettings(runKey, QSettings::NativeFormat).value(otherEntry).toString(), otherCommand);

        // A successful save closes the panel, so it is opened again before the box is ticked.
        form.Label2DblClick();
        form.CheckBox1->setChecked(true);
        form.RzButton1Click();
        QCOMPARE(ownEntry().toString(), "\"" + thisProgram() + "\"");
    }

    // Without the key, what the user set up by hand stays as it is, and a save with the box left
    // unticked writes no key.
    void withoutTheKeyTheEntryIsLeftAlone()
    {
        SettingsOnDisk settings;
        settings.write(withAutostart(nullptr));
        QSettings(runKey, QSettings::NativeFormat)
            .setValue(autostart::entryName(thisProgram()), QStringLiteral("set by hand"));
        MessageBoxAnswerer answerer;
        TForm1 form;
        form.show();
        form.preparePanel();
        QCOMPARE(ownEntry().toString(), QStringLiteral("set by hand"));
        QVERIFY(!form.CheckBox1->isChecked());
        form.RzButton1Click();
        QCOMPARE(answerer.seen.back().text, QStringLiteral("保存成功！"));
        QVERIFY(!Settings::fromFile(SettingsOnDisk::path()).value().holds(settingskeys::autostart));
        QCOMPARE(ownEntry().toString(), QStringLiteral("set by hand"));
        QSettings(runKey, QSettings::NativeFormat).remove(autostart::entryName(thisProgram()));
    }

    void cleanupTestCase()
    {
        // Runs even when initTestCase has skipped, so it has to ask for itself whether there is a
        // Run key to tidy.
        if (autostart::isAvailable())
            QSettings(runKey, QSettings::NativeFormat).remove(otherEntry);
    }
};

APPLICATION_TEST_MAIN(AutostartTest)
#include "AutostartTest.moc"
