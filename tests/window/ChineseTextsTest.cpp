// What Qt writes on its own, in Simplified Chinese wherever the program runs.
#include "support/ApplicationMain.h"
#include "WindowTestSupport.h"
#include "toolkit/application/Application.h"
#include "window/Unit1.h"

#include <QCalendarWidget>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <memory>

namespace {

// A text of Qt's with no Latin word left in it; the key of a mnemonic, "(&U)", may stay.
bool readsInChinese(QString text)
{
    // Both cuts remove Latin letters that belong in a Chinese menu: "撤消(&U)\tCtrl+Z" loses its
    // mnemonic and then the shortcut behind the tab, leaving "撤消". An empty text is refused, so a
    // missing translation cannot pass as a Chinese one.
    text.remove(QRegularExpression(QStringLiteral("\\(&.\\)")));
    text = text.section(QLatin1Char('\t'), 0, 0);
    return !text.isEmpty() && !text.contains(QRegularExpression(QStringLiteral("[A-Za-z]")));
}

} // namespace

class ChineseTextsTest : public QObject {
    Q_OBJECT

private slots:
    // Must come before the tests build their widgets, so that the texts are in place when Qt asks
    // for them.
    void initTestCase() { Application::useChineseTexts(); }

    void editorsMenusAreChinese()
    {
        TForm1 form;
        form.preparePanel();
        // The caller owns the menu that Qt makes here, hence the unique_ptr. The check for actions
        // keeps the loop from passing on an empty menu.
        const std::unique_ptr<QMenu> menu(form.Edit1->createStandardContextMenu());
        QVERIFY(!menu->actions().isEmpty());
        for (QAction* action : menu->actions()) {
            // Separators carry no text and would fail the test for an empty one.
            if (!action->isSeparator())
                QVERIFY2(readsInChinese(action->text()), qPrintable(action->text()));
        }
    }

    void calendarIsChinese()
    {
        SettingsOnDisk settings;
        settings.write(SettingsOnDisk::complete());
        TForm1 form;
        form.show();
        form.Label2DblClick();
        QCalendarWidget* calendar = form.DateTimePicker1->calendarWidget();
        QCOMPARE(calendar->locale().language(), QLocale::Chinese);
        QStringList buttons;
        // The heading's month and year are tool buttons inside QCalendarWidget; they are looked up
        // by text, so their order does not matter. The month shown is that of the stored end date.
        for (const QToolButton* button : calendar->findChildren<QToolButton*>())
            buttons << button->text();
        // The heading in the Chinese year-month form: 2027年6月.
        QVERIFY2(buttons.contains(QStringLiteral("2027年")) && buttons.contains(QStringLiteral("6月")),
                 qPrintable(buttons.join(u' ')));
    }

    void standardButtonsAreChinese()
    {
        QMessageBox box;
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Ok | QMessageBox::Cancel);
        for (QAbstractButton* button : box.buttons())
            QVERIFY2(readsInChinese(button->text()), qPrintable(button->text()));
    }
};

APPLICATION_TEST_MAIN(ChineseTextsTest)
#include "ChineseTextsTest.moc"
