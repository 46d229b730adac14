// End moments that the tick cannot count down to: a save refuses them.
#include "support/ApplicationMain.h"
#include "WindowTestSupport.h"
#include "core/settings/Settings.h"
#include "support/TestClock.h"
#include "toolkit/application/Application.h"
#include "window/Unit1.h"

#include <QTest>

namespace {

// Tries to save end moments on both sides of what a 32-bit count of seconds can hold, with the
// clock set to one fixed moment so that the limits do not move. Each data row gives an end and
// whether it may be saved. The test types it into the open panel, saves, and then follows one of
// two paths: the file holds the new end and the panel closes, or nothing has changed and the old
// countdown runs on.
const DateTime today = moment(2026, 12, 15, 10);
// The tick carries its count in 32 bits: 2,147,483,647 seconds, about 68 years either way.
constexpr double countLimit = 2147483647.0;

// A DateTime counts in days, so seconds are divided down to a fraction of a day before they are
// added.
DateTime secondsFromToday(double seconds)
{
    return today + seconds / datetime::secondsPerDay;
}

} // namespace

class EndMomentTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { Application::setTitle("Ombrik倒计时软件"); }

    void saveChecksThatTheTickCanCountDown_data()
    {
        QTest::addColumn<double>("end");
        QTest::addColumn<bool>("saves");
        QTest::newRow("just past the future limit") << secondsFromToday(countLimit + 2) << false;
        QTest::newRow("just past the past limit") << secondsFromToday(-countLimit - 2) << false;
        // About 180 years ahead, a slip of two digits that must be refused with the panel still
        // open.
        QTest::newRow("2207 typed for 2027") << moment(2207, 6, 7, 9) << false;
        QTest::newRow("year 1900") << moment(1900, 1, 1) << false;
        QTest::newRow("just inside the future limit") << secondsFromToday(countLimit - 1) << true;
        QTest::newRow("just inside the past limit") << secondsFromToday(-countLimit + 1) << true;
    }

    void saveChecksThatTheTickCanCountDown()
    {
        QFETCH(double, end);
        QFETCH(bool, saves);
        SettingsOnDisk settings;
        settings.write(SettingsOnDisk::complete());
        // Kept to show that a refused save leaves the file as it was, byte for byte.
        const std::string before = settings.bytes();
        TestClock clock(today);
        MessageBoxAnswerer answerer;
        TForm1 form;
        form.show();
        form.Label2DblClick();
        // Both pickers get the whole moment; the save takes the day from the first and the time of
        // day from the second.
        form.DateTimePicker1->setDate(end);
        form.DateTimePicker2->setTime(end);
        form.RzButton1Click();
        const DateTimeFormat& forms = DateTimeFormat::user();
        if (saves) {
            const Settings saved = Settings::fromFile(SettingsOnDisk::path()).value();
            QCOMPARE(saved.read("shijian_1end"), forms.formatDate(end));
            QCOMPARE(saved.read("shijian_2end"), forms.formatTime(end));
            QCOMPARE(answerer.seen.back().text, QStringLiteral("保存成功！"));
            QVERIFY(form.GroupBox1->isHidden());
            return;
        }
        QCOMPARE(answerer.seen.size(), std::size_t(1));
        // The cause, with the last day the countdown can count down to.
        QCOMPARE(answerer.seen[0].text.section(QLatin1Char('\n'), 0, 0), QStringLiteral("保存失败！请查验。"));
        // 2,147,483,647 seconds are about 24,855 days, which lead from 15 December 2026 into
        // January 2095.
        QVERIFY2(answerer.seen[0]
                     .text.section(QLatin1Char('\n'), 1)
                     .contains(QStringLiteral("距今 68 年以上，倒计时无法计算。请选择 2095年")),
                 qPrintable(answerer.seen[0].text));
        QCOMPARE(settings.bytes(), before);
        QVERIFY(!Application::isTerminated());
        // The panel stays open with what was typed, and the countdown runs on.
        QVERIFY(form.GroupBox1->isVisible());
        QCOMPARE(datetime::dateOf(form.DateTimePicker1->value()), datetime::dateOf(end));
        QVERIFY(form.Timer1->isEnabled());
        clock.advanceSeconds(1.5);
        form.Timer1Timer();
        // The stored end, 7 June 2027 at 9:00, is 174 days less one hour away: 15,030,000 seconds.
        // After 1.5 seconds 15,029,998.5 are left, shown without the fraction, so the refused end
        // has not reached the countdown.
        QCOMPARE(form.Label14->caption(), textFromWholeSeconds(15'030'000 - 2));
    }
};

APPLICATION_TEST_MAIN(EndMomentTest)
#include "EndMomentTest.moc"
