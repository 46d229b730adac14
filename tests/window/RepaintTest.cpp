// What the window shows after it has repainted a part of itself (a tick, the panel opened and
// closed, the end text in place of the countdown) is what a whole repaint of it shows, at the
// screen scales classrooms use.
#include "support/ApplicationMain.h"
#include "WindowTestSupport.h"
#include "support/ScreenPicture.h"
#include "support/SettledRender.h"
#include "support/TestClock.h"
#include "window/Unit1.h"

#include <QPaintEvent>
#include <QTest>

namespace {

const DateTime end = moment(2027, 6, 7, 9);

// Collects, in the window's coordinates, what its widgets repaint on the screen.
class RepaintRecorder : public QObject {
public:
    explicit RepaintRecorder(QWidget* recorded) : window(recorded) { qApp->installEventFilter(this); }
    ~RepaintRecorder() override { qApp->removeEventFilter(this); }

    QRegion take() { return std::exchange(painted, QRegion()); }

protected:
    bool eventFilter(QObject* object, QEvent* event) override
    {
        auto* widget = qobject_cast<QWidget*>(object);
        if (event->type() == QEvent::Paint && widget && widget->window() == window)
            painted += static_cast<QPaintEvent*>(event)->region().translated(widget->mapTo(window, QPoint(0, 0)));
        return false;
    }

private:
    QWidget* window;
    QRegion painted;
};

QImage wholeRepaint(TForm1& window, qreal ratio)
{
    QImage screen = emptyScreen(window.size(), ratio);
    renderSettled(*window.Image1, [&] { window.render(&screen); });
    return screen;
}

} // namespace

class RepaintTest : public QObject {
    Q_OBJECT

private slots:
    void partsRepaintedShowWhatAWholeRepaintShows_data()
    {
        QTest::addColumn<qreal>("ratio");
        QTest::newRow("100 %") << 1.0;
        QTest::newRow("150 %") << 1.5;
        QTest::newRow("200 %") << 2.0;
    }

    // The window repaints on its own screen; each area it repaints there is repainted the same way
    // on a picture of the screen at the scale given.
    void partsRepaintedShowWhatAWholeRepaintShows()
    {
        QFETCH(qreal, ratio);
        SettingsOnDisk settings;
        settings.write(SettingsOnDisk::complete());
        TestClock clock(end - 3.5 / datetime::secondsPerDay);
        TForm1 form;
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        QCoreApplication::processEvents();
        QImage screen = wholeRepaint(form, ratio);
        RepaintRecorder recorder(&form);
        const auto repaintAsTheScreenDid = [&](const char* step) {
            QCoreApplication::processEvents();
            const QRegion area = recorder.take();
            QVERIFY2(!area.isEmpty(), step);
            renderSettled(*form.Image1, [&] { form.render(&screen, area.boundingRect().topLeft(), area); });
            const QString difference = firstDifference(screen, wholeRepaint(form, ratio));
            QVERIFY2(difference.isEmpty(), qPrintable(QStringLiteral("%1: %2").arg(step, difference)));
        };

        clock.advanceSeconds(1);
        form.Timer1Timer();
        repaintAsTheScreenDid("a tick");
        clock.advanceSeconds(1);
        form.Timer1Timer();
        repaintAsTheScreenDid("the next tick");
        form.Label2DblClick();
        repaintAsTheScreenDid("the panel opened");
        QTest::mouseClick(form.RzButton2, Qt::LeftButton);
        repaintAsTheScreenDid("the panel closed");
        clock.advanceSeconds(1);
        form.Timer1Timer();
        repaintAsTheScreenDid("a tick after the panel");
        clock.advanceSeconds(2);
        form.Timer1Timer();
        QVERIFY(form.Label14->isHidden());
        repaintAsTheScreenDid("the end text");
    }
};

APPLICATION_TEST_MAIN(RepaintTest)
#include "RepaintTest.moc"
