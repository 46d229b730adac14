// The spinner: its steps, its range and a change its owner refuses.
#include "support/ApplicationMain.h"
#include "toolkit/widgets/Spinner.h"

#include <QApplication>
#include <QTest>
#include <QToolButton>
#include <QWheelEvent>

namespace {

// Drives the spinner with clicks, keys and made-up wheel events, and records the values its
// onChanging handler is given, so that steps, limits and refusals can be read from that sequence.
// The wheel helper delivers its event before it returns, with the turn as an angle delta in which
// 120 is one notch. Each test or case has a spinner of its own, starting at 0 unless it is set.
void wheel(QWidget* widget, int delta, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QWheelEvent event(QPointF(5, 5), QPointF(widget->mapToGlobal(QPoint(5, 5))), QPoint(), QPoint(0, delta),
                      Qt::NoButton, modifiers, Qt::NoScrollPhase, false);
    QApplication::sendEvent(widget, &event);
}

} // namespace

class SpinnerTest : public QObject {
    Q_OBJECT

private slots:
    void spinnerStepsByFiveAndTen()
    {
        QWidget parent;
        Spinner spinner(&parent);
        spinner.setIncrement(5);
        std::vector<int> changes;
        spinner.onChanging = [&changes](Spinner&, int value, bool&) { changes.push_back(value); };

        QTest::mouseClick(spinner.plusButton(), Qt::LeftButton);
        QTest::keyClick(&spinner, Qt::Key_Up);
        QTest::keyClick(&spinner, Qt::Key_Right);
        QTest::keyClick(&spinner, Qt::Key_PageUp);
        QTest::keyClick(&spinner, Qt::Key_Plus, Qt::KeypadModifier);
        QTest::keyClick(&spinner, Qt::Key_Plus); // not the keypad's: no step
        QTest::keyClick(&spinner, Qt::Key_7);    // no typing
        wheel(&spinner, 120);
        wheel(&spinner, 120, Qt::ControlModifier);
        QTest::keyClick(&spinner, Qt::Key_PageDown);
        QTest::keyClick(&spinner, Qt::Key_Minus, Qt::KeypadModifier);
        QTest::keyClick(&spinner, Qt::Key_Left);
        QTest::keyClick(&spinner, Qt::Key_Down);
        QTest::mouseClick(spinner.minusButton(), Qt::LeftButton);
        wheel(&spinner, -120);
        // Fifteen inputs give thirteen changes, as the plain plus and the 7 do nothing. Upwards,
        // button, Up and Right give 5, 10, 15, PageUp 25, keypad plus 30, the wheel 35 and Ctrl
        // with the wheel 45; the way down mirrors the steps and ends at 10.
        QCOMPARE(changes, (std::vector<int>{5, 10, 15, 25, 30, 35, 45, 35, 30, 25, 20, 15, 10}));
        QCOMPARE(spinner.value(), 10);
    }

    // Touchpads send parts of a notch, fast wheels several notches at once: each whole notch is a step.
    void wheelStepsOncePerWholeNotch()
    {
        struct Case {
            const char* name;
            std::vector<int> deltas;
            Qt::KeyboardModifiers modifiers;
            std::vector<int> changes;
        };
        // Parts of a notch add up across events: 40 + 40 + 30 + 10 makes 120 and one step to 105,
        // then 60 + 60 the next to 110. With Ctrl a step is 10: 180 gives one step to 110 and
        // leaves 60, which the next 60 completes for 120.
        const Case cases[] = {
            {"touchpad", {40, 40, 30, 10, 60, 60}, Qt::NoModifier, {105, 110}},
            {"three notches in one event", {360}, Qt::NoModifier, {105, 110, 115}},
            {"Ctrl and a notch and a half", {180, 60}, Qt::ControlModifier, {110, 120}},
            {"down in parts", {-100, -20, -120}, Qt::NoModifier, {95, 90}},
            {"a turn back starts afresh", {100, -100, 100}, Qt::NoModifier, {}},
            {"less than a notch", {119}, Qt::NoModifier, {}},
        };
        for (const Case& c : cases) {
            QWidget parent;
            Spinner spinner(&parent);
            spinner.setIncrement(5);
            // Set before the handler is attached, so the starting 100 is not recorded as a change.
            spinner.setValue(100);
            std::vector<int> changes;
            spinner.onChanging = [&changes](Spinner&, int value, bool&) { changes.push_back(value); };
            for (const int delta : c.deltas)
                wheel(&spinner, delta, c.modifiers);
            QVERIFY2(changes == c.changes, c.name);
        }
    }

    void spinnerStaysWithinItsRangeAndRunsNothingForNoChange()
    {
        QWidget parent;
        Spinner spinner(&parent);
        spinner.setIncrement(5);
        std::vector<int> changes;
        spinner.onChanging = [&changes](Spinner&, int value, bool&) { changes.push_back(value); };
        spinner.setValue(2000);
        QTest::keyClick(&spinner, Qt::Key_Up);
        spinner.setValue(1000);
        spinner.setValue(-5);
        QTest::mouseClick(spinner.minusButton(), Qt::LeftButton);
        // 2000 is cut to 1000 and handed over so; Up at the limit and a second 1000 change
        // nothing. Then -5 becomes 0, where the minus button has no further to go.
        QCOMPARE(changes, (std::vector<int>{1000, 0}));
        QCOMPARE(spinner.value(), 0);
    }

    // What a new spinner's handler is given when it is first set, told without making one.
    void theFirstChangeIsKnownWithoutASpinner()
    {
        for (const int value : {1500, 1000, 300, 1, 0, -20}) {
            QWidget parent;
            Spinner spinner(&parent);
            // Stays empty if the handler is not run, as for 0 and -20, which both leave a new
            // spinner at its 0.
            std::optional<int> handed;
            spinner.onChanging = [&handed](Spinner&, int newValue, bool&) { handed = newValue; };
            spinner.setValue(value);
            QCOMPARE(Spinner::changeFromStart(value), handed);
        }
        // Fixed results besides the comparison above, which would also hold if both sides were
        // wrong in the same way.
        QCOMPARE(Spinner::changeFromStart(1500), std::optional<int>(1000));
        QCOMPARE(Spinner::changeFromStart(-20), std::nullopt);
    }

    void spinnerChangeCanBeRefused()
    {
        QWidget parent;
        Spinner spinner(&parent);
        // The flag comes by reference; clearing it makes the spinner keep its old value.
        spinner.onChanging = [](Spinner&, int, bool& allowChange) { allowChange = false; };
        spinner.setValue(100);
        QCOMPARE(spinner.value(), 0);
    }
};

APPLICATION_TEST_MAIN(SpinnerTest)
#include "SpinnerTest.moc"
