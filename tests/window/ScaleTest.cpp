// The display at the scales classrooms use, on a 1920 × 1080 screen: run once per scale, which
// OMBRIK_SCALE gives (100, 125, 150, 175 %) and Qt takes as QT_SCALE_FACTOR, since Wine passes no
// QT_ variable on. With the shipped settings, set for 100 %, the title and the countdown stand
// whole on the screen, and the settings panel leaves the countdown in sight.
#include "WindowTestSupport.h"
#include "toolkit/application/Application.h"
#include "toolkit/kernel/QtCompat.h"
#include "window/Unit1.h"

#include <QLabel>
#include <QToolButton>
#include <QTest>

#include <cmath>

namespace {

// Where `window` (a picture of the window at `ratio`) does not show one whole line of `color`, one
// pixel thick, on each side of `area`, in the window's points: the first such place, or nothing.
QString borderFault(const QImage& window, const QRect& area, qreal ratio, const QColor& color)
{
    const int left = static_cast<int>(std::floor(area.left() * ratio));
    const int top = static_cast<int>(std::floor(area.top() * ratio));
    const int right = static_cast<int>(std::ceil((area.right() + 1) * ratio)) - 1;
    const int bottom = static_cast<int>(std::ceil((area.bottom() + 1) * ratio)) - 1;
    const auto isBorder = [&](int x, int y) { return window.pixelColor(x, y).rgb() == color.rgb(); };
    // How many pixels of the border's color a short run across the edge at `along` meets.
    const auto across = [&](bool horizontal, int along, int edge) {
        int found = 0;
        for (int offset = -3; offset <= 3; ++offset)
            found += horizontal ? isBorder(along, edge + offset) : isBorder(edge + offset, along);
        return found;
    };
    const struct {
        const char* side;
        bool horizontal;
        int edge;
    } sides[] = {{"top", true, top}, {"bottom", true, bottom}, {"left", false, left}, {"right", false, right}};
    for (const auto& side : sides) {
        const int first = side.horizontal ? left + 4 : top + 4;
        const int last = side.horizontal ? right - 4 : bottom - 4;
        for (int along = first; along <= last; ++along) {
            const int found = across(side.horizontal, along, side.edge);
            if (found != 1)
                return QStringLiteral("%1 side at %2: %3 pixels of the border's color")
                    .arg(side.side)
                    .arg(along)
                    .arg(found);
        }
    }
    return QString();
}

} // namespace

class ScaleTest : public QObject {
    Q_OBJECT

private:
    SettingsOnDisk settings;

private slots:
    void initTestCase()
    {
        Application::setTitle("Ombrik倒计时软件");
        QVERIFY(settings.writeShipped());
    }

    void theLabelsStandWholeOnTheScreen()
    {
        MessageBoxAnswerer answerer;
        TForm1 form;
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        form.Timer1Timer();
        QCOMPARE(std::lround(form.devicePixelRatioF() * 100), qEnvironmentVariableIntValue("OMBRIK_SCALE"));
        for (const Label* label : {form.Label2, form.Label14}) {
            const QRect shown = label->geometry();
            QVERIFY2(form.rect().contains(shown),
                     qPrintable(QStringLiteral("%1 at %2, %3, %4 × %5 in a window of %6 × %7")
                                    .arg(QString::fromStdString(label->caption()))
                                    .arg(shown.x())
                                    .arg(shown.y())
                                    .arg(shown.width())
                                    .arg(shown.height())
                                    .arg(form.width())
                                    .arg(form.height())));
        }
        // The file keeps the tops it holds, for a larger screen.
        QCOMPARE(form.Label14->top(), 560);
        QVERIFY(answerer.seen.empty());
    }

    // Each number box and color box of the panel draws one whole border, as Windows' boxes do:
    // Qt's own one-point lines left a side out or drew it twice at 125 %.
    void theBoxesHaveWholeBorders()
    {
        TForm1 form;
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        form.Label2DblClick();
        form.setFocus();
        const qreal ratio = form.devicePixelRatioF();
        const QImage window = form.grab().toImage().convertToFormat(QImage::Format_RGB32);
        for (Spinner* spinner : {form.RzSpinner1, form.RzSpinner2, form.RzSpinner3, form.RzSpinner4}) {
            const QLabel* number = spinner->findChild<QLabel*>();
            const QRect area(number->mapTo(&form, QPoint(0, 0)), number->size());
            const QString fault = borderFault(window, area, ratio, number->palette().color(QPalette::WindowText));
            QVERIFY2(fault.isEmpty(), qPrintable(QStringLiteral("number box: ") + fault));
        }
        for (ColorEdit* colors : {form.RzColorEdit1, form.RzColorEdit2}) {
            const QRect area(colors->mapTo(&form, QPoint(4, 4)), colors->size() - QSize(8, 8));
            const QString fault = borderFault(window, area, ratio, colors->palette().color(QPalette::Mid));
            QVERIFY2(fault.isEmpty(), qPrintable(QStringLiteral("color box: ") + fault));
        }
    }

    // The panel opens, and stays as the countdown's top is stepped, where it covers no pixel of
    // the countdown, inside the screen.
    void thePanelLeavesTheCountdownInSight()
    {
        // 1920 × 1080 at 150 % leaves a screen of 720 points: the panel's 295 beside the
        // countdown do not fit above and below every top.
        if (qEnvironmentVariableIntValue("OMBRIK_SCALE") > 125)
            QSKIP("No room beside the countdown for the panel at every top");
        TForm1 form;
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        form.Timer1Timer();
        form.Label2DblClick();
        for (int step = 0; step < 120; ++step) {
            QVERIFY2(!form.GroupBox1->geometry().intersects(form.Label14->geometry()),
                     qPrintable(QStringLiteral("at top %1").arg(form.Label14->y())));
            QVERIFY(form.rect().contains(form.GroupBox1->geometry()));
            QTest::mouseClick(step < 60 ? form.RzSpinner4->minusButton() : form.RzSpinner4->plusButton(),
                              Qt::LeftButton);
        }
    }

    // Where no place leaves both labels whole, the one whose top is stepped is left whole, where
    // the screen has the rows for the panel above or below it (at 175 % it has not for the title).
    void thePanelGoesOffTheLabelBeingAdjusted()
    {
        TForm1 form;
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        form.Timer1Timer();
        form.Label2DblClick();
        const auto wholeBesideThePanel = [&](const QWidget& label) {
            const QRect panel = form.GroupBox1->geometry();
            const QRect area = label.geometry();
            const bool room = area.top() >= panel.height() || form.height() - area.bottom() - 1 >= panel.height();
            return !panel.intersects(area) || !room;
        };
        QVERIFY(stepUntilMoved(*form.RzSpinner3, *form.Label2, false));
        QVERIFY(wholeBesideThePanel(*form.Label2));
        QVERIFY(stepUntilMoved(*form.RzSpinner4, *form.Label14, false));
        QVERIFY(wholeBesideThePanel(*form.Label14));
        QVERIFY(form.rect().contains(form.GroupBox1->geometry()));
    }
};

// As the program starts: scaled with the screen, at the screen's own density.
int main(int argc, char* argv[])
{
    qputenv("QT_SCALE_FACTOR", QByteArray::number(qEnvironmentVariableIntValue("OMBRIK_SCALE") / 100.0));
    qtcompat::scaleWithTheScreen();
    Application application(argc, argv);
    ScaleTest test;
    return QTest::qExec(&test, argc, argv);
}
#include "ScaleTest.moc"
