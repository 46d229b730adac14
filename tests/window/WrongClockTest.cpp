// A board whose clock a flat battery set back: it still counts, and says under the countdown that
// the clock is wrong, until the clock is right. The clock is libfaketime's, set through the file
// that FAKETIME_TIMESTAMP_FILE names, read again at each look at the clock.
#include "support/ApplicationMain.h"
#include "WindowTestSupport.h"
#include "support/SntpResponder.h"
#include "toolkit/application/Application.h"
#include "window/Unit1.h"

#include <QTest>

#include <chrono>
#include <cstdlib>

namespace {

using namespace std::chrono_literals;

// A tick comes within this many milliseconds, an answer of the time server too.
constexpr int tickLimit = 5000;

void setClock(const char* faked)
{
    const char* file = std::getenv("FAKETIME_TIMESTAMP_FILE");
    QVERIFY(file);
    std::ofstream(file, std::ios::trunc) << faked << "\n";
}

int systemYear()
{
    const auto today = std::chrono::floor<std::chrono::days>(std::chrono::system_clock::now());
    return static_cast<int>(std::chrono::year_month_day(today).year());
}

} // namespace

class WrongClockTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { Application::setTitle("Ombrik倒计时软件"); }
    void cleanup() { setClock("+0"); }

    void aClockSetBackIsSaidUntilItIsRight()
    {
        setClock("@2013-01-01 08:00:00");
        QCOMPARE(systemYear(), 2013);
        SettingsOnDisk settings;
        settings.write(SettingsOnDisk::complete());
        TForm1 form;
        form.show();
        form.preparePanel();
        QVERIFY(form.Label18->isVisible());
        const QString line = QString::fromStdString(form.Label18->caption());
        QVERIFY2(line.contains("时钟") && line.contains("2013-01-01"), qPrintable(line));
        QVERIFY(form.Label18->y() >= form.Label14->y() + form.Label14->height());
        QCOMPARE(form.Label17->text(), QStringLiteral("计时按本机时钟，本机时钟不对"));
        // The countdown still counts, by the clock as it is.
        QVERIFY(form.Label14->isVisible());
        QVERIFY(QString::fromStdString(form.Label14->caption()).endsWith("秒"));

        setClock("+0");
        QTRY_VERIFY_WITH_TIMEOUT(form.Label18->isHidden(), tickLimit);
        QCOMPARE(form.Label17->text(), QStringLiteral("计时按本机时钟"));
    }

    // The user sets the clock, or the time service steps it: the server is asked again at once,
    // not minutes later.
    void aStepOfTheClockAsksTheServerAgain()
    {
        SntpResponder responder(300s);
        SettingsOnDisk settings;
        SettingsOnDisk::Keys keys = SettingsOnDisk::complete();
        keys.emplace_back(settingskeys::timeServer, responder.name());
        settings.write(keys);
        TForm1 form;
        form.show();
        form.preparePanel();
        QTRY_VERIFY_WITH_TIMEOUT(form.Label17->text().startsWith("计时按时间服务器"), tickLimit);
        QCOMPARE(responder.questions(), 1);
        QTest::qWait(2000);
        QCOMPARE(responder.questions(), 1);
        setClock("+1d");
        QTRY_COMPARE_WITH_TIMEOUT(responder.questions(), 2, tickLimit);
        QVERIFY(form.Label18->isHidden());
    }
};

APPLICATION_TEST_MAIN(WrongClockTest)
#include "WrongClockTest.moc"
