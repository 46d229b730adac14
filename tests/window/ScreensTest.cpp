// Classrooms join a projector or a board to the laptop as a second screen, and the countdown is
// moved there. Runs on a virtual X server with two monitors side by side: the primary one,
// 1920 × 1080, and a second one of 1280 × 720 to its right.
#include "support/ApplicationMain.h"
#include "WindowTestSupport.h"
#include "window/Unit1.h"

#include <QProcess>
#include <QScreen>
#include <QTest>

class ScreensTest : public QObject {
    Q_OBJECT

private:
    SettingsOnDisk settings;

    // The countdown stands in the middle of the screen the window is on.
    static void verifyCountdownCentredOn(TForm1& form, const QRect& screen)
    {
        form.Timer1Timer();
        const QRect countdown(form.Label14->mapToGlobal(QPoint(0, 0)), form.Label14->size());
        QVERIFY2(screen.contains(countdown), "the countdown is off the window's screen");
        QVERIFY(std::abs(countdown.center().x() - screen.center().x()) <= 1);
    }

private slots:
    void initTestCase() { settings.write(SettingsOnDisk::complete()); }

    void theWindowFillsTheScreenItIsOn()
    {
        const QList<QScreen*> screens = QGuiApplication::screens();
        QCOMPARE(screens.size(), 2);
        const QRect primary = QGuiApplication::primaryScreen()->geometry();
        QScreen* second = screens[0] == QGuiApplication::primaryScreen() ? screens[1] : screens[0];
        const QRect secondArea = second->geometry();
        QCOMPARE(primary.size(), QSize(1920, 1080));

        TForm1 form;
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        QCOMPARE(form.geometry(), primary);
        verifyCountdownCentredOn(form, primary);

        // As a window manager moves it (Win+Shift+→ on Windows).
        form.move(secondArea.topLeft());
        QTRY_COMPARE(form.geometry(), secondArea);
        verifyCountdownCentredOn(form, secondArea);

        // The projector unplugged.
        QCOMPARE(QProcess::execute(QStringLiteral("xrandr"), {QStringLiteral("--delmonitor"), second->name()}), 0);
        QTRY_COMPARE(QGuiApplication::screens().size(), 1);
        QTRY_COMPARE(form.geometry(), primary);
        verifyCountdownCentredOn(form, primary);
    }
};

APPLICATION_TEST_MAIN(ScreensTest)
#include "ScreensTest.moc"
