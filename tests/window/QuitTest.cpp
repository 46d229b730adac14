// Esc asks whether to quit. A Yes ends the application, so it comes last in this program.
#include "support/ApplicationMain.h"
#include "WindowTestSupport.h"
#include "toolkit/application/Application.h"
#include "window/Unit1.h"

#include <QTest>

class QuitTest : public QObject {
    Q_OBJECT

private:
    SettingsOnDisk settings;

    void pressEscape() { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape); }

    static void focus(QWidget* widget)
    {
        QApplication::setActiveWindow(widget->window());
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
        QTest::qWait(20);
        QVERIFY(answerer.seen.empty());
    }

    void escInThePanelAsksNothing()
    {
        TForm1 form;
        form.show();
        form.Label2DblClick();
        MessageBoxAnswerer answerer;
        for (QWidget* control : {static_cast<QWidget*>(form.Edit1), static_cast<QWidget*>(form.RzButton1),
                                 static_cast<QWidget*>(form.RzSpinner3)}) {
            focus(control);
            pressEscape();
        }
        QTest::qWait(20);
        QVERIFY(answerer.seen.empty());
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
            QTest::mouseClick(place, Qt::LeftButton, Qt::NoModifier, QPoint(2, 2));
            QCOMPARE(QApplication::focusWidget(), form.Edit1);
        }
        QTest::mouseDClick(form.Label2, Qt::LeftButton, Qt::NoModifier, QPoint(2, 2));
        QVERIFY(form.GroupBox1->isVisible());
        QCOMPARE(QApplication::focusWidget(), form.Edit1);
        MessageBoxAnswerer answerer;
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
