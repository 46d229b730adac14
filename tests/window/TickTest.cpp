// The once-a-second tick, on a clock the test sets.
#include "support/ApplicationMain.h"
#include "WindowTestSupport.h"
#include "core/countdown/Countdown.h"
#include "core/settings/Settings.h"
#include "support/ResidentFontPages.h"
#include "support/TestClock.h"
#include "support/Throws.h"
#include "toolkit/application/Application.h"
#include "window/Unit1.h"

#include <QElapsedTimer>
#include <QTest>
#include <QWindow>

#include <functional>
#include <optional>

namespace {

const DateTime end = moment(2027, 6, 7, 9);
const DateTime today = moment(2026, 12, 15, 10);

bool isCentred(const QWidget& label, const QWidget& window)
{
    return label.x() == (window.width() - label.width()) / 2;
}

} // namespace

class TickTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { Application::setTitle("Ombrik倒计时软件"); }

    void minuteAheadCountsDownToTheEndText()
    {
        SettingsOnDisk settings;
        settings.write(SettingsOnDisk::complete());
        TestClock clock(end - 60.5 / datetime::secondsPerDay);
        TForm1 form;
        form.show();
        // The first tick comes with the window.
        for (int left = 60; left > 0; --left) {
            QCOMPARE(form.Label14->caption(), textFromWholeSeconds(left));
            QCOMPARE(form.Label1->caption(), std::to_string(left));
            QVERIFY(form.Label14->isVisible());
            QVERIFY(form.Timer1->isEnabled());
            QVERIFY(isCentred(*form.Label14, form));
            QVERIFY(isCentred(*form.Label2, form));
            clock.advanceSeconds(1);
            form.Timer1Timer();
        }
        // Half a second left: the end.
        QVERIFY(form.Label14->isHidden());
        QVERIFY(!form.Timer1->isEnabled());
        QCOMPARE(form.Label2->caption(), std::string("高考加油\r\n金榜题名"));
        QVERIFY(isCentred(*form.Label2, form));
        // Two lines of the end text.
        const int titleHeight = form.Label2->height();
        form.Label2->setCaption("高考加油");
        QVERIFY(titleHeight > 3 * form.Label2->height() / 2);
    }

    void dayFieldsAndPastEnds_data()
    {
        QTest::addColumn<double>("secondsAhead");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("ended");
        QTest::newRow("a day and more") << 90061.5 << "01天01小时01分01秒" << false;
        QTest::newRow("100 days") << 8640000.5 << "100天00小时00分00秒" << false;
        QTest::newRow("in the past") << -10.5 << "00天00小时00分10秒" << true;
    }

    void dayFieldsAndPastEnds()
    {
        QFETCH(double, secondsAhead);
        QFETCH(QString, text);
        QFETCH(bool, ended);
        SettingsOnDisk settings;
        settings.write(SettingsOnDisk::complete());
        TestClock clock(end - secondsAhead / datetime::secondsPerDay);
        TForm1 form;
        form.show();
        form.Timer1Timer();
        QCOMPARE(QString::fromStdString(form.Label14->caption()), text);
        QCOMPARE(form.Label14->isHidden(), ended);
        QCOMPARE(!form.Timer1->isEnabled(), ended);
    }

    // A label wider than the window is drawn as large as fits it, whole and centred, and keeps its
    // size for a window wide enough: a long title at 1024 × 768, the countdown at 800 × 600.
    void aLabelWiderThanTheWindowIsDrawnToFit_data()
    {
        QTest::addColumn<QString>("label");
        QTest::addColumn<QSize>("window");
        QTest::newRow("title") << "Label2" << QSize(1024, 768);
        QTest::newRow("countdown") << "Label14" << QSize(800, 600);
    }

    void aLabelWiderThanTheWindowIsDrawnToFit()
    {
        QFETCH(QString, label);
        QFETCH(QSize, window);
        SettingsOnDisk settings;
        settings.write(SettingsOnDisk::complete({{"biaoti_text", "距离2027年普通高等学校招生全国统一考试还有"},
                                                 {"shijian_size", "66"},
                                                 {"shijian_fontname", testFace()}}));
        TestClock clock(end - 1234.5 * datetime::secondsPerDay / datetime::secondsPerDay);
        TForm1 form;
        form.show();
        form.resize(1920, 1080);
        form.Timer1Timer();
        const Label& shown = label == "Label2" ? *form.Label2 : *form.Label14;
        const QSize whole = shown.size();
        QVERIFY(whole.width() > window.width());
        form.resize(window);
        form.Timer1Timer();
        QVERIFY2(shown.x() >= 0 && shown.x() + shown.width() <= window.width(),
                 qPrintable(QStringLiteral("at %1, %2 wide").arg(shown.x()).arg(shown.width())));
        QVERIFY(shown.width() > window.width() * 9 / 10);
        QVERIFY(isCentred(shown, form));
        // Its proportions kept.
        QVERIFY(std::abs(shown.height() * whole.width() - whole.height() * shown.width()) <= 2 * whole.width());
        QCOMPARE(shown.fontSize(), label == "Label2" ? 72 : 66);
        form.resize(1920, 1080);
        form.Timer1Timer();
        QCOMPARE(shown.size(), whole);
    }

    // A change of the settings after the end shows the end text in its new looks, centred; a change
    // of size then leaves it where it was.
    void settingsChangedAfterTheEndKeepTheEndText()
    {
        SettingsOnDisk settings;
        settings.write(SettingsOnDisk::complete());
        TestClock clock(end);
        TForm1 form;
        form.show();
        form.Timer1Timer();
        form.FollowSettings(Settings(SettingsOnDisk::path(),
                                     SettingsOnDisk::bytesOf(SettingsOnDisk::complete({{"biaoti_size", "30"}}))));
        QCOMPARE(form.Label2->fontSize(), 30);
        QCOMPARE(form.Label2->caption(), std::string("高考加油\r\n金榜题名"));
        QVERIFY(form.Label14->isHidden());
        QVERIFY(isCentred(*form.Label2, form));
        const int left = form.Label2->x();
        form.resize(900, 700);
        QCOMPARE(form.Label2->x(), left);
    }

#ifndef Q_OS_WIN
    // The font files' pages that a new title's glyphs were read from are given back by the tick
    // after it is drawn.
    void aNewTitlesFontPagesAreGivenBackByTheNextTick()
    {
        SettingsOnDisk settings;
        settings.write(SettingsOnDisk::complete());
        TestClock clock(today);
        TForm1 form;
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        form.FollowSettings(
            Settings(SettingsOnDisk::path(),
                     SettingsOnDisk::bytesOf(SettingsOnDisk::complete({{"biaoti_text", "中考冲刺**还剩"}}))));
        form.repaint();
        QVERIFY2(residentFontKilobytes() > 0, "the new title read no font file: the test shows nothing");
        QTRY_COMPARE_WITH_TIMEOUT(residentFontKilobytes(), 0L, 2500);
    }
#endif

    // The start's message names the missing key; the ticks, failing the same way, say it no
    // second time, and the display keeps its shape: the placeholder, both labels centred.
    void missingEndDateIsSaidOnceAndTheDisplayKeepsItsShape()
    {
        SettingsOnDisk settings;
        settings.write(SettingsOnDisk::complete({{"shijian_1end", "<absent>"}}));
        TestClock clock(today);
        MessageBoxAnswerer answerer;
        TForm1 form;
        form.show();
        QTRY_VERIFY(!answerer.seen.empty());
        QVERIFY2(answerer.seen[0].text.contains(QStringLiteral("缺少 shijian_1end")),
                 qPrintable(answerer.seen[0].text));
        QVERIFY(throws<std::exception>([&] { form.Timer1Timer(); }));
        clock.advanceSeconds(1);
        form.Timer1->onTimer();
        QTest::qWait(50);
        QCOMPARE(answerer.seen.size(), std::size_t(1));
        QVERIFY(form.Timer1->isEnabled());
        QCOMPARE(form.Label14->caption(), std::string("--天--小时--分--秒"));
        QCOMPARE(form.Label2->pos(), QPoint((form.width() - form.Label2->width()) / 2, 150));
        QCOMPARE(form.Label14->x(), (form.width() - form.Label14->width()) / 2);
    }

    void noTickRunsWhileTheStartsMessageIsOpen()
    {
        SettingsOnDisk settings;
        settings.write({{"biaoti_text", "标题"}});
        TestClock clock(today);
        MessageBoxAnswerer answerer;
        answerer.hold(true);
        QTimer::singleShot(1600, [&answerer] { answerer.hold(false); });
        TForm1 form;
        QVERIFY(!form.Timer1->isEnabled());
        form.show();
        // The start's own message, then the first tick's report about the missing keys: none
        // about an end moment of one blank.
        QTRY_VERIFY(answerer.seen.size() >= 2);
        QVERIFY2(answerer.seen[0].text.contains(QStringLiteral("缺少 biaoti_size")), qPrintable(answerer.seen[0].text));
        for (std::size_t report = 1; report < answerer.seen.size(); ++report)
            QVERIFY2(answerer.seen[report].text.contains(QStringLiteral("缺少 shijian_1end，缺少 shijian_2end")),
                     qPrintable(answerer.seen[report].text));
        QVERIFY(form.Timer1->isEnabled());
    }

    void oneReportAtATimeWhileGoodTicksGoOn()
    {
        SettingsOnDisk settings;
        settings.write(SettingsOnDisk::complete({{"shijian_1end", "2207/6/7"}}));
        TestClock clock(today);
        MessageBoxAnswerer answerer;
        answerer.hold(true);
        TForm1 form;
        form.show();
        std::string shownBehindTheReport;
        QTimer::singleShot(1500, [] { EndDateText = "2027/6/7"; });
        QTimer::singleShot(3300, [&] {
            shownBehindTheReport = form.Label14->caption();
            answerer.hold(false);
        });
        QTest::qWait(3600);
        // The first tick's report stays open while the ticks behind it fail the same way, and then
        // succeed.
        QCOMPARE(answerer.seen.size(), std::size_t(1));
        QVERIFY2(answerer.seen[0].text.contains(
                     QStringLiteral("shijian_1end=2207/6/7，shijian_2end=9:00:00 距今 68 年以上")),
                 qPrintable(answerer.seen[0].text));
        QCOMPARE(shownBehindTheReport,
                 countdown::countdownText(countdown::narrow(countdown::distanceInSeconds(end, today))));
    }

    // An end moment 68 years ahead or more fails every tick, and the count in the report changes
    // with every second.
    void oneReportAtATimeWhateverItsText()
    {
        SettingsOnDisk settings;
        settings.write(SettingsOnDisk::complete({{"shijian_1end", "2100/1/1"}}));
        TestClock clock(today);
        MessageBoxAnswerer answerer;
        answerer.hold(true);
        TForm1 form;
        // Ticks, a second later each, until 200 have come while the first report stays open. Each
        // is a timer of its own, set before the tick may open the report: Windows fires no timer
        // again while its own handler runs.
        int ticksWhileOpen = 0;
        std::optional<std::size_t> seenWhileOpen;
        QObject ticking;
        std::function<void()> tick = [&] {
            if (QApplication::activeModalWidget() && ++ticksWhileOpen == 200) {
                seenWhileOpen = answerer.seen.size();
                answerer.hold(false);
                return;
            }
            QTimer::singleShot(1, Qt::PreciseTimer, &ticking, tick);
            clock.advanceSeconds(1);
            form.Timer1->onTimer();
        };
        QTimer::singleShot(1, Qt::PreciseTimer, &ticking, tick);
        form.show();
        QTRY_VERIFY_WITH_TIMEOUT(seenWhileOpen.has_value(), 60000);
        QCOMPARE(*seenWhileOpen, std::size_t(1));
        QVERIFY2(answerer.seen[0].text.contains(
                     QStringLiteral("shijian_1end=2100/1/1，shijian_2end=9:00:00 距今 68 年以上")),
                 qPrintable(answerer.seen[0].text));
        // Once it is closed, the next failing tick, of the same end moment, opens none.
        QTRY_VERIFY(!QApplication::activeModalWidget());
        form.Timer1->onTimer();
        QCOMPARE(answerer.seen.size(), std::size_t(1));
    }

    // A failing tick's report comes back only after a tick has succeeded or another end moment fails.
    void aReportOfTheSameEndMomentIsNotShownAgain()
    {
        SettingsOnDisk settings;
        settings.write(SettingsOnDisk::complete({{"shijian_1end", "2207/6/7"}}));
        TestClock clock(today);
        MessageBoxAnswerer answerer;
        TForm1 form;
        form.show();
        QTRY_VERIFY(!answerer.seen.empty());
        QTRY_VERIFY(!QApplication::activeModalWidget());
        clock.advanceSeconds(1);
        form.Timer1->onTimer();
        QTest::qWait(50);
        QCOMPARE(answerer.seen.size(), std::size_t(1));
        QVERIFY2(answerer.seen[0].text.contains(
                     QStringLiteral("shijian_1end=2207/6/7，shijian_2end=9:00:00 距今 68 年以上")),
                 qPrintable(answerer.seen[0].text));
        QVERIFY(form.Timer1->isEnabled());

        // Another end moment fails: reported.
        EndDateText = "2207/6/31";
        form.Timer1->onTimer();
        QTRY_COMPARE(answerer.seen.size(), std::size_t(2));
        QVERIFY2(answerer.seen[1].text.contains(
                     QStringLiteral("结束时间无法读取：shijian_1end=2207/6/31，shijian_2end=9:00:00")),
                 qPrintable(answerer.seen[1].text));
        QTRY_VERIFY(!QApplication::activeModalWidget());

        // A tick that succeeds, then the same failure again: reported once more.
        EndDateText = "2027/6/7";
        form.Timer1->onTimer();
        EndDateText = "2207/6/31";
        form.Timer1->onTimer();
        QTRY_COMPARE(answerer.seen.size(), std::size_t(3));
        QCOMPARE(answerer.seen[2].text, answerer.seen[1].text);
    }

    void theFirstTicksReportWaitsForTheWindow()
    {
        SettingsOnDisk settings;
        settings.write(SettingsOnDisk::complete({{"shijian_1end", "2100/1/1"}}));
        TestClock clock(today);
        // The report stays open until the watch below has seen it: answered at once, it could be
        // gone before the watch looks.
        MessageBoxAnswerer answerer;
        answerer.hold(true);
        TForm1 form;
        std::optional<bool> windowOnScreenAtTheReport;
        QTimer watch;
        QObject::connect(&watch, &QTimer::timeout, [&] {
            if (!windowOnScreenAtTheReport && QApplication::activeModalWidget()) {
                windowOnScreenAtTheReport = form.windowHandle() && form.windowHandle()->isExposed();
                answerer.hold(false);
            }
        });
        watch.start(1);
        form.show();
        // The first tick comes within a second; the rest of the limit is for a loaded machine, where
        // this wait once took 9 seconds.
        QTRY_VERIFY_WITH_TIMEOUT(windowOnScreenAtTheReport.has_value(), 20000);
        QVERIFY(*windowOnScreenAtTheReport);
        QTRY_VERIFY(!QApplication::activeModalWidget());
        QVERIFY2(answerer.seen[0].text.contains(
                     QStringLiteral("shijian_1end=2100/1/1，shijian_2end=9:00:00 距今 68 年以上")),
                 qPrintable(answerer.seen[0].text));
    }

    void ticksComeJustAfterEachWholeSecondOfTheClock_data()
    {
        QTest::addColumn<int>("millisecond");
        QTest::addColumn<int>("delay");
        QTest::newRow("on the second") << 0 << 1000 + SecondTimer::marginMilliseconds;
        QTest::newRow("a third in") << 300 << 700 + SecondTimer::marginMilliseconds;
        QTest::newRow("just before") << 999 << 1 + SecondTimer::marginMilliseconds;
    }

    void ticksComeJustAfterEachWholeSecondOfTheClock()
    {
        QFETCH(int, millisecond);
        QFETCH(int, delay);
        QCOMPARE(SecondTimer::millisecondsUntilNextTick(moment(2026, 12, 15, 10, 0, 0, millisecond)), delay);

        SettingsOnDisk settings;
        settings.write(SettingsOnDisk::complete());
        TestClock clock(moment(2026, 12, 15, 10, 0, 0, millisecond));
        // The test's clock stands still; the timer's own runs on while the window is made and shown.
        QElapsedTimer sinceArmed;
        sinceArmed.start();
        TForm1 form;
        form.show();
        const int remaining = form.Timer1->remainingMilliseconds();
        QVERIFY(remaining <= delay);
        QVERIFY(remaining >= delay - sinceArmed.elapsed() - 5);
    }

    // The timer runs on once a second while its expiries come just after the second; one that
    // does not (the clock set meanwhile) is followed by one at the next whole second, and from
    // there by one a second again. Qt's timer runs on real time: the test's clock is moved to
    // where each expiry is to find it.
    void ticksFollowTheClockWhenItIsSet()
    {
        SettingsOnDisk settings;
        settings.write(SettingsOnDisk::complete());
        TestClock clock(moment(2026, 12, 15, 10, 0, 0, 500));
        TForm1 form;
        form.show();
        const struct {
            DateTime found;
            int nextAtMost;
        } expiries[] = {
            {moment(2026, 12, 15, 10, 0, 1, 2), 1000},
            {moment(2026, 12, 15, 10, 0, 2, 5), 1000},
            {moment(2026, 12, 15, 10, 0, 3, 500), 502},
            {moment(2026, 12, 15, 10, 0, 4, 2), 1000},
        };
        for (const auto& expiry : expiries) {
            clock.set(expiry.found);
            const std::string shown = countdown::countdownText(
                countdown::narrow(countdown::distanceInSeconds(end, clock.now())));
            QTRY_COMPARE_WITH_TIMEOUT(form.Label14->caption(), shown, 2000);
            const int remaining = form.Timer1->remainingMilliseconds();
            QVERIFY2(remaining <= expiry.nextAtMost && remaining > expiry.nextAtMost - 150,
                     qPrintable(QStringLiteral("%1 ms to the next expiry").arg(remaining)));
        }
    }

    // With an end moment typed by hand that the tick cannot count down to, the report comes once,
    // and the panel mends it.
    void aTeacherMendsAnEndMomentThatCannotBeCounted()
    {
        SettingsOnDisk settings;
        settings.write(SettingsOnDisk::complete({{"shijian_1end", "2207/6/7"}}));
        TestClock clock(today);
        MessageBoxAnswerer answerer;
        TForm1 form;
        form.show();
        QTRY_COMPARE(answerer.seen.size(), std::size_t(1));
        QTRY_VERIFY(!QApplication::activeModalWidget());
        for (int second = 0; second < 10; ++second) {
            clock.advanceSeconds(1);
            QTest::qWait(1000);
        }
        QCOMPARE(answerer.seen.size(), std::size_t(1));
        QTest::mouseDClick(form.Label2, Qt::LeftButton);
        QVERIFY(form.GroupBox1->isVisible());
        form.DateTimePicker1->setDate(moment(2027, 6, 7));
        QTest::mouseClick(form.RzButton1, Qt::LeftButton);
        QCOMPARE(answerer.seen.back().text, QStringLiteral("保存成功！"));
        QCOMPARE(Settings::fromFile(SettingsOnDisk::path()).value().read("shijian_1end"),
                 DateTimeFormat::user().formatDate(moment(2027, 6, 7)));
        // The board counts down to the mended moment at once.
        QTRY_COMPARE(form.Label14->caption(),
                     countdown::countdownText(countdown::narrow(countdown::distanceInSeconds(end, clock.now()))));
    }
};

APPLICATION_TEST_MAIN(TickTest)
#include "TickTest.moc"
