// Esc asks whether to quit. A Yes ends the application, so it comes last in this program.
#include "support/ApplicationMain.h"
#include "WindowTestSupport.h"
#include "toolkit/application/Application.h"
#include "window/Unit1.h"

#include <QTest>

#include <map>

// Sends Esc to the focused widget and checks what follows: with the panel closed a question comes
// up, and its answer decides whether the application ends; with the panel open the panel is
// cancelled and nothing is asked. The tests share one settings file, written once in initTestCase,
// which works because none of them saves. A test gives a widget the focus, creates a
// MessageBoxAnswerer and then presses the key, so the answerer is in place before a box can open.
class QuitTest : public QObject {
    Q_OBJECT

private:
    SettingsOnDisk settings;

    // Needs a focused widget, as focusWidget is null without one. The key goes to that widget
    // instead of the window, so it passes through the same parents as a typed one.
    void pressEscape() { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape); }

    static void focus(QWidget* widget)
    {
        QApplication::setActiveWindow(widget->window());
        // Qt reports a focus widget for the active window alone, so the window is activated first.
        widget->setFocus(Qt::OtherFocusReason);
        QCOMPARE(QApplication::focusWidget(), widget);
    }

private slots:
    void initTestCase()
    {
        Application::setTitle("Ombrik倒计时软件");
        settings.write(SettingsOnDisk::complete());
    }

    void noLeavesEverythingAsItWas()
    {
        TForm1 form;
        form.show();
        focus(&form);
        MessageBoxAnswerer answerer({QStringLiteral("否")});
        pressEscape();
        QCOMPARE(answerer.seen.size(), std::size_t(1));
        QCOMPARE(answerer.seen[0].title, QStringLiteral("提示"));
        QCOMPARE(answerer.seen[0].text, QStringLiteral("程序即将关闭退出！点\"是\"退出程序，点\"否\"返回程序！"));
        QCOMPARE(answerer.seen[0].icon, QMessageBox::Question);
        QCOMPARE(answerer.seen[0].buttons, (QStringList{QStringLiteral("是"), QStringLiteral("否")}));
        QVERIFY(!Application::isTerminated());
        QVERIFY(form.isVisible());
    }

    void otherKeysAskNothing()
    {
        TForm1 form;
        form.show();
        focus(&form);
        MessageBoxAnswerer answerer;
        QTest::keyClick(&form, Qt::Key_Q);
        QTest::keyClick(&form, Qt::Key_Return);
        // Gives the event loop time to open a box that was merely queued, so that an empty list
        // means something.
        QTest::qWait(20);
        QVERIFY(answerer.seen.empty());
    }

    // As a Windows dialog's Esc, from any of its controls or with the window itself focused: the
    // panel closes as 取消 | 关闭设置 closes it, the tops it previewed undone, and nothing is asked.
    void escInThePanelCancelsIt_data()
    {
        QTest::addColumn<QString>("focused");
        // These names are looked up with at in the map of escInThePanelCancelsIt, which throws for
        // an unknown one, so the two lists have to agree.
        for (const char* name : {"Edit1", "RzColorEdit1", "RzSpinner1", "RzFontComboBox1", "RzSpinner3", "RzSpinner4",
                                 "Edit2", "DateTimePicker1", "DateTimePicker2", "RzButton1", "RzButton2", "the window"})
            QTest::newRow(name) << name;
    }

    void escInThePanelCancelsIt()
    {
        QFETCH(QString, focused);
        TForm1 form;
        form.show();
        const int titleTop = form.Label2->y();
        const int countdownTop = form.Label14->y();
        form.Label2DblClick();
        form.RzSpinner3->setValue(form.RzSpinner3->value() + 50);
        form.RzSpinner4->setValue(form.RzSpinner4->value() - 50);
        // Makes sure the preview took effect; otherwise the unchanged tops at the end would prove
        // nothing.
        QCOMPARE(form.Label2->y(), titleTop + 50);
        const std::map<QString, QWidget*> controls = {
            {"Edit1", form.Edit1},
            {"RzColorEdit1", form.RzColorEdit1},
            {"RzSpinner1", form.RzSpinner1},
            {"RzFontComboBox1", form.RzFontComboBox1},
            {"RzSpinner3", form.RzSpinner3},
            {"RzSpinner4", form.RzSpinner4},
            {"Edit2", form.Edit2},
            {"DateTimePicker1", form.DateTimePicker1},
            {"DateTimePicker2", form.DateTimePicker2},
            {"RzButton1", form.RzButton1},
            {"RzButton2", form.RzButton2},
            {"the window", &form},
        };
        focus(controls.at(focused));
        MessageBoxAnswerer answerer;
        pressEscape();
        QTest::qWait(20);
        QVERIFY(answerer.seen.empty());
        QVERIFY(form.GroupBox1->isHidden());
        QCOMPARE(form.Label2->y(), titleTop);
        QCOMPARE(form.Label14->y(), countdownTop);
        // The spinners go back together with the labels, so a reopened panel does not start from
        // the dropped values.
        QCOMPARE(form.RzSpinner3->value(), titleTop);
        QCOMPARE(form.RzSpinner4->value(), countdownTop);
    }

    void aClickBesideTheControlsLeavesTheFocusInTheEditor()
    {
        TForm1 form;
        form.show();
        form.Label2DblClick();
        focus(form.Edit1);
        for (QWidget* place : {static_cast<QWidget*>(form.Label2), static_cast<QWidget*>(form.Image1),
                               static_cast<QWidget*>(form.GroupBox1), static_cast<QWidget*>(form.GroupBox2),
                               static_cast<QWidget*>(form.Label3), static_cast<QWidget*>(form.Label14)}) {
            // The point 2, 2 lies near each widget's corner, away from controls further in.
            QTest::mouseClick(place, Qt::LeftButton, Qt::NoModifier, QPoint(2, 2));
            QCOMPARE(QApplication::focusWidget(), form.Edit1);
        }
        QTest::mouseDClick(form.Label2, Qt::LeftButton, Qt::NoModifier, QPoint(2, 2));
        QVERIFY(form.GroupBox1->isVisible());
        QCOMPARE(QApplication::focusWidget(), form.Edit1);
        MessageBoxAnswerer answerer;
        // Edit1 still has the focus, so this Esc belongs to the panel and raises no question.
        pressEscape();
        QTest::qWait(20);
        QVERIFY(answerer.seen.empty());
    }

    void cancellingThePanelGivesEscBackToTheWindow()
    {
        TForm1 form;
        form.show();
        form.Label2DblClick();
        focus(form.Edit1);
        QTest::mouseClick(form.RzButton2, Qt::LeftButton);
        QVERIFY(form.GroupBox1->isHidden());
        MessageBoxAnswerer answerer({QStringLiteral("否")});
        // Edit1 was hidden with the panel, so the focus must have moved to a widget from which Esc
        // reaches the window's question. Answering 否 keeps the application running for the test
        // after this one.
        pressEscape();
        QCOMPARE(answerer.seen.size(), std::size_t(1));
    }

    void yesEndsTheProgram()
    {
        TForm1 form;
        form.show();
        focus(&form);
        MessageBoxAnswerer answerer({QStringLiteral("是")});
        pressEscape();
        QCOMPARE(answerer.seen.size(), std::size_t(1));
        QVERIFY(Application::isTerminated());
    }
};

APPLICATION_TEST_MAIN(QuitTest)
#include "QuitTest.moc"
