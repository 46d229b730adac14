// The display's menu: 设置… and 退出 wherever the picture or a label shows, by a right-click or a
// press held still, so that a title placed off the screen or a whiteboard without a keyboard
// never leaves the panel and the quit question out of reach.
#include "support/ApplicationMain.h"
#include "WindowTestSupport.h"
#include "toolkit/application/Application.h"
#include "window/Unit1.h"

#include <QContextMenuEvent>
#include <QMenu>
#include <QTest>

class MenuTest : public QObject {
    Q_OBJECT

private:
    SettingsOnDisk settings;

    static QMenu* openMenu() { return qobject_cast<QMenu*>(QApplication::activePopupWidget()); }

    // What the platform sends on a right-click.
    static void rightClick(QWidget* area, QPoint position)
    {
        QContextMenuEvent event(QContextMenuEvent::Mouse, position, area->mapToGlobal(position));
        QApplication::sendEvent(area, &event);
    }

    // What the platform sends while the button is held; QTest's own move sets the cursor, whose
    // move Qt 5 passes on only where the system says a button is down.
    static void moveHeld(QWidget* area, QPoint position)
    {
        QMouseEvent event(QEvent::MouseMove, position, area->mapToGlobal(position), Qt::NoButton, Qt::LeftButton,
                          Qt::NoModifier);
        QApplication::sendEvent(area, &event);
    }

    static QStringList itemTexts(const QMenu* menu)
    {
        QStringList texts;
        for (const QAction* action : menu->actions())
            texts << action->text();
        return texts;
    }

    static QStringList menuItems() { return {QStringLiteral("设置(&S)…"), QStringLiteral("退出(&X)")}; }

    static void closeMenu()
    {
        if (QMenu* menu = openMenu())
            menu->close();
    }

private slots:
    void initTestCase()
    {
        Application::setTitle("Ombrik倒计时软件");
        // A title top above the screen, as a file edited by hand may hold: drawn at the top edge.
        settings.write(SettingsOnDisk::complete({{settingskeys::titleTop, "-1000"}}));
    }

    void cleanup() { closeMenu(); }

    void aRightClickAnywhereOpensTheMenu_data()
    {
        QTest::addColumn<QString>("area");
        QTest::newRow("picture") << "Image1";
        QTest::newRow("title") << "Label2";
        QTest::newRow("countdown") << "Label14";
    }

    void aRightClickAnywhereOpensTheMenu()
    {
        QFETCH(QString, area);
        TForm1 form;
        form.show();
        form.Timer1Timer();
        const QWidget* target = area == "Image1" ? static_cast<QWidget*>(form.Image1)
            : area == "Label2"                   ? static_cast<QWidget*>(form.Label2)
                                                 : static_cast<QWidget*>(form.Label14);
        // The widget that takes a click there: the countdown leaves it to what lies beneath.
        const QPoint at = target->geometry().topLeft() + QPoint(2, 2);
        QWidget* widget = form.childAt(at);
        QVERIFY(widget && widget != form.Label14);
        rightClick(widget, widget->mapFrom(&form, at));
        QVERIFY(openMenu());
        QCOMPARE(itemTexts(openMenu()), (menuItems()));
        QVERIFY(!openMenu()->activeAction());
    }

    // As in any Windows program, for a keyboard without a mouse: in the middle of the display,
    // its items' access keys underlined, S opening the panel.
    void theMenuKeyAndShiftF10OpenTheMenu_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::newRow("the Menu key") << int(Qt::Key_Menu) << int(Qt::NoModifier);
        QTest::newRow("Shift+F10") << int(Qt::Key_F10) << int(Qt::ShiftModifier);
    }

    void theMenuKeyAndShiftF10OpenTheMenu()
    {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        TForm1 form;
        form.show();
        QApplication::setActiveWindow(&form);
        QTest::keyClick(&form, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        QVERIFY(openMenu());
        QCOMPARE(itemTexts(openMenu()), menuItems());
        const QPoint middle = form.mapToGlobal(form.rect().center());
        QVERIFY2((openMenu()->geometry().center() - middle).manhattanLength() <= 2,
                 qPrintable(QStringLiteral("the menu's middle is %1, %2")
                                .arg(openMenu()->geometry().center().x())
                                .arg(openMenu()->geometry().center().y())));
        QTest::keyClick(openMenu(), Qt::Key_S);
        QVERIFY(!openMenu());
        QVERIFY(form.GroupBox1->isVisible());
        // In an editor of the panel the key is the editor's.
        form.Edit1->setFocus();
        QTest::keyClick(form.Edit1, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        QVERIFY(!qobject_cast<QMenu*>(QApplication::activePopupWidget()) ||
                !itemTexts(openMenu()).contains(menuItems().first()));
    }

    // From the keys, the first item is active: Return opens the panel.
    void returnTakesTheFirstItemFromTheKeys_data() { theMenuKeyAndShiftF10OpenTheMenu_data(); }

    void returnTakesTheFirstItemFromTheKeys()
    {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        TForm1 form;
        form.show();
        QApplication::setActiveWindow(&form);
        QTest::keyClick(&form, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        QVERIFY(openMenu());
        QCOMPARE(openMenu()->activeAction(), openMenu()->actions().first());
        QTest::keyClick(openMenu(), Qt::Key_Return);
        QTRY_VERIFY(!openMenu());
        QVERIFY(form.GroupBox1->isVisible());
    }

    // A school that drew its title into the picture left no title to double-click.
    void settingsOpensThePanelWithoutATitle()
    {
        settings.write(SettingsOnDisk::complete({{settingskeys::titleText, ""}}));
        TForm1 form;
        form.show();
        settings.write(SettingsOnDisk::complete({{settingskeys::titleTop, "-1000"}}));
        // As on a 1280 × 720 projector.
        form.resize(1280, 720);
        QCOMPARE(form.Label2->caption(), std::string());
        rightClick(form.Image1, form.Image1->rect().center());
        QVERIFY(openMenu());
        QTest::keyClick(openMenu(), Qt::Key_Down);
        QTest::keyClick(openMenu(), Qt::Key_Return);
        QVERIFY(!openMenu());
        QVERIFY(form.GroupBox1->isVisible());
        QVERIFY(form.rect().contains(form.GroupBox1->geometry()));

        // Over the picture beside the open panel the menu still opens.
        rightClick(form.Image1, QPoint(2, 2));
        QVERIFY(openMenu());
    }

    void quitAsksTheEscQuestionAndNoKeepsTheProgram()
    {
        TForm1 form;
        form.show();
        MessageBoxAnswerer answerer({QStringLiteral("否")});
        rightClick(form.Image1, form.Image1->rect().center());
        QVERIFY(openMenu());
        QAction* quit = openMenu()->actions().at(1);
        QTest::mouseClick(openMenu(), Qt::LeftButton, Qt::NoModifier, openMenu()->actionGeometry(quit).center());
        QCOMPARE(answerer.seen.size(), std::size_t(1));
        QCOMPARE(answerer.seen[0].title, QStringLiteral("提示"));
        QCOMPARE(answerer.seen[0].text, QStringLiteral("程序即将关闭退出！点\"是\"退出程序，点\"否\"返回程序！"));
        QVERIFY(!Application::isTerminated());
        QVERIFY(form.isVisible());
    }

    // A finger or pen held on the display: still for a second opens the menu; let go sooner, or
    // moved as for a drag, it does not.
    void aPressHeldStillOpensTheMenu_data()
    {
        QTest::addColumn<int>("heldMilliseconds");
        QTest::addColumn<int>("moved");
        QTest::addColumn<bool>("opens");
        QTest::newRow("held still") << 1300 << 0 << true;
        QTest::newRow("wavering a little") << 1300 << 3 << true;
        QTest::newRow("let go sooner") << 500 << 0 << false;
        QTest::newRow("moved as for a drag") << 1300 << 30 << false;
    }

    void aPressHeldStillOpensTheMenu()
    {
        QFETCH(int, heldMilliseconds);
        QFETCH(int, moved);
        QFETCH(bool, opens);
        TForm1 form;
        form.show();
        const QPoint press = form.Image1->rect().center();
        QTest::mousePress(form.Image1, Qt::LeftButton, Qt::NoModifier, press);
        moveHeld(form.Image1, press + QPoint(moved, 0));
        QTest::qWait(heldMilliseconds);
        QCOMPARE(openMenu() != nullptr, opens);
        if (!opens)
            QTest::mouseRelease(form.Image1, Qt::LeftButton, Qt::NoModifier, press);
        else
            QCOMPARE(itemTexts(openMenu()), (menuItems()));
        QTest::qWait(DisplayMenu::holdMilliseconds);
        QCOMPARE(openMenu() != nullptr, opens);
    }
};

APPLICATION_TEST_MAIN(MenuTest)
#include "MenuTest.moc"
