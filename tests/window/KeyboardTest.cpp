// The panel with the keyboard, as on Windows: one Tab stop per control going round the panel,
// pickers stepped through their fields with the arrow keys, Return on a button, and a focus that
// every control shows.
#include "support/ApplicationMain.h"
#include "WindowTestSupport.h"
#include "support/TestClock.h"
#include "toolkit/application/Application.h"
#include "window/Unit1.h"

#include <QTest>

class KeyboardTest : public QObject {
    Q_OBJECT

private:
    SettingsOnDisk settings;

    static void openPanel(TForm1& form)
    {
        form.show();
        form.Label2DblClick();
    }

    static void focus(QWidget* widget)
    {
        QApplication::setActiveWindow(widget->window());
        widget->setFocus(Qt::TabFocusReason);
        QCOMPARE(QApplication::focusWidget(), widget);
    }

    static void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTest::keyClick(QApplication::focusWidget(), key, modifiers);
    }

    // The start-at-login box is a stop only where the system has one (Windows).
    static QList<QWidget*> panelOrder(const TForm1& form)
    {
        QList<QWidget*> order = {form.Edit1,      form.RzColorEdit1, form.RzSpinner1,      form.RzFontComboBox1,
                                 form.RzSpinner3, form.RzColorEdit2, form.RzSpinner2,      form.RzFontComboBox2,
                                 form.RzSpinner4, form.Edit2,        form.DateTimePicker1, form.DateTimePicker2};
        if (!form.CheckBox1->isHidden())
            order << form.CheckBox1;
        return order << form.RzButton1 << form.RzButton2;
    }

private slots:
    void initTestCase()
    {
        Application::setTitle("Ombrik倒计时软件");
        settings.write(SettingsOnDisk::complete());
        // A caret that does not blink, so that a focused editor always shows it.
        QApplication::setCursorFlashTime(0);
    }

    void tabGoesRoundThePanelOneStopPerControl()
    {
        TForm1 form;
        openPanel(form);
        const QList<QWidget*> order = panelOrder(form);
        focus(order.front());
        for (qsizetype i = 1; i <= order.size(); ++i) {
            press(Qt::Key_Tab);
            QCOMPARE(QApplication::focusWidget(), order[i % order.size()]);
        }
        press(Qt::Key_Backtab);
        QCOMPARE(QApplication::focusWidget(), order.back());
    }

    void pickerArrowsMoveBetweenFieldsAndChangeThem()
    {
        TForm1 form;
        openPanel(form);
        focus(form.DateTimePicker1);
        const DateTime time = datetime::timeOf(form.DateTimePicker1->value());
        // Year, month, day: Right to the month, Up a month on; Left twice stops at the year.
        press(Qt::Key_Right);
        press(Qt::Key_Up);
        QCOMPARE(form.DateTimePicker1->value(), moment(2027, 7, 7) + time);
        press(Qt::Key_Left);
        press(Qt::Key_Left);
        press(Qt::Key_Down);
        QCOMPARE(form.DateTimePicker1->value(), moment(2026, 7, 7) + time);

        focus(form.DateTimePicker2);
        const DateTime date = datetime::dateOf(form.DateTimePicker2->value());
        for (int i = 0; i < 5; ++i)
            press(Qt::Key_Right);
        press(Qt::Key_Up);
        QCOMPARE(form.DateTimePicker2->value(), date + datetime::timeOf(moment(1899, 12, 30, 9, 0, 1)));
    }

    void returnPressesTheFocusedButton()
    {
        TForm1 form;
        openPanel(form);
        focus(form.RzButton2);
        press(Qt::Key_Return);
        QVERIFY(form.GroupBox1->isHidden());
    }

    // As on Windows, the focus shows once the keyboard has moved it.
    void everyControlShowsTheFocus()
    {
        TForm1 form;
        openPanel(form);
        const QList<QWidget*> order = panelOrder(form);
        focus(order.back());
        press(Qt::Key_Tab);
        for (qsizetype i = 0; i < order.size(); ++i) {
            QCOMPARE(QApplication::focusWidget(), order[i]);
            const QImage focused = order[i]->grab().toImage();
            press(Qt::Key_Tab);
            QVERIFY2(order[i]->grab().toImage() != focused,
                     qPrintable(QStringLiteral("control %1 of the Tab order").arg(i + 1)));
        }
    }
};

APPLICATION_TEST_MAIN(KeyboardTest)
#include "KeyboardTest.moc"
