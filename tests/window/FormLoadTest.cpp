// The window as built and as loaded from the settings file.
#include "support/ApplicationMain.h"
#include "WindowTestSupport.h"
#include "core/time/DateTimeFormat.h"
#include "toolkit/application/Application.h"
#include "toolkit/widgets/ColorValue.h"
#include "window/Unit1.h"

#include <QFile>
#include <QLineEdit>
#include <QScreen>
#include <QTest>

// Checks the window in its stages: as constructed, with design values alone; after show(), which
// loads the looks of the labels from the settings file; and after preparePanel(), which builds the
// panel and loads its editors. Each test makes its own SettingsOnDisk before the form, since the
// form reads the file that is there at that time. Tests that expect a message, or want to prove
// there is none, also put a MessageBoxAnswerer in place before the form. A value that cannot be
// read stops a load midway, and several tests use this to see the order of loading.
class FormLoadTest : public QObject {
    Q_OBJECT

private slots:
    // This title is also the one the message box must carry when a load stops.
    void initTestCase() { Application::setTitle("Ombrik倒计时软件"); }

    void designLooksBeforeLoading()
    {
        SettingsOnDisk settings;
        TForm1 form;
        QVERIFY(form.windowFlags() & Qt::FramelessWindowHint);
        QCOMPARE(form.geometry(), QGuiApplication::primaryScreen()->geometry());
        QCOMPARE(form.Label2->fontName(), std::string("微软雅黑"));
        QCOMPARE(form.Label2->fontSize(), 100);
        // Points become pixels at 96 to the inch: 100 * 96 / 72 is 133.3, so 133. The countdown's
        // 8 points give 10.7, so 11, and the stored 72 points used further down give 96.
        QCOMPARE(form.Label2->fontPixelHeight(), 133);
        QVERIFY(form.Label2->isFontBold());
        QCOMPARE(form.Label2->fontColor(), 65535);
        QCOMPARE(form.Label2->pos(), QPoint(40, 56));
        QCOMPARE(form.Label2->caption(), std::string());
        QCOMPARE(form.Label14->fontName(), std::string("MS Sans Serif"));
        QCOMPARE(form.Label14->fontPixelHeight(), 11);
        QVERIFY(!form.Label14->isFontBold());
        QCOMPARE(form.Label14->fontColor(), colorvalue::windowText);
        QCOMPARE(form.Label14->pos(), QPoint(208, 384));
        QVERIFY(form.Label14->isTransparent());
        QVERIFY(form.Label1->isHidden());
        QVERIFY(!form.Timer1->isEnabled());
        // The panel waits for its first opening.
        QVERIFY(!form.GroupBox1);
        // The editors are not merely hidden: they do not exist until preparePanel() has run, so a
        // test must call it before it touches one.
        QVERIFY(!form.findChild<QLineEdit*>());
    }

    // Editors the load never reaches keep their design values.
    void designValuesOfThePanel()
    {
        SettingsOnDisk settings;
        // A word where the title size should be a number ends the editors' load before it reaches
        // the ones checked here.
        settings.write(SettingsOnDisk::complete({{"biaoti_size", "大"}}));
        TForm1 form;
        form.preparePanel();
        QVERIFY(form.GroupBox1->isHidden());
        QCOMPARE(form.GroupBox1->size(), QSize(673, 295));
        QCOMPARE(form.RzButton1->text(), QStringLiteral("保存设置"));
        QCOMPARE(form.RzButton2->text(), QStringLiteral("取消 | 关闭设置"));
        QCOMPARE(form.RzButton1->geometry(), QRect(240, 262, 75, 25));
        QCOMPARE(form.RzSpinner3->geometry(), QRect(576, 56, 85, 21));
        QCOMPARE(form.DateTimePicker1->geometry(), QRect(144, 48, 97, 21));
        QCOMPARE(form.RzColorEdit1->selectedColor(), colorvalue::none);
        QCOMPARE(form.RzSpinner1->value(), 0);
        QCOMPARE(form.RzSpinner1->increment(), 5);
        QCOMPARE(form.DateTimePicker1->text(), QStringLiteral("2017/7/18"));
        QCOMPARE(form.DateTimePicker2->text().toStdString(), userTime(0, 0, 0));
    }

    void panelTabOrder()
    {
        SettingsOnDisk settings;
        TForm1 form;
        form.preparePanel();
        // The wanted order, row by row through the panel. The pointers are set by preparePanel(),
        // so the list cannot be made earlier.
        const QList<QWidget*> order = {
            form.Edit1,           form.RzColorEdit1,    form.RzSpinner1,      form.RzFontComboBox1, form.RzSpinner3,
            form.RzColorEdit2,    form.RzSpinner2,      form.RzFontComboBox2, form.RzSpinner4,      form.Edit2,
            form.DateTimePicker1, form.DateTimePicker2, form.CheckBox1,       form.RzButton1,       form.RzButton2,
        };
        for (qsizetype i = 1; i < order.size(); ++i) {
            QWidget* next = order[i - 1]->nextInFocusChain();
            // The focus chain also runs through widgets that take no focus and through the inner
            // parts of a compound editor, such as a spinner's buttons; both are passed over to
            // reach the next editor.
            while (next->focusPolicy() == Qt::NoFocus || order[i - 1]->isAncestorOf(next))
                next = next->nextInFocusChain();
            QCOMPARE(next, order[i]);
        }
    }

    void completeFileShowsEveryStoredValue()
    {
        SettingsOnDisk settings;
        settings.write(SettingsOnDisk::complete());
        MessageBoxAnswerer answerer;
        TForm1 form;
        form.show();
        form.preparePanel();
        QCOMPARE(form.Label2->caption(), std::string("距离高考\r\n还有"));
        QCOMPARE(form.Label2->y(), 150);
        QCOMPARE(form.Label2->fontColor(), 255);
        QCOMPARE(form.Label2->fontSize(), 72);
        QCOMPARE(form.Label2->fontPixelHeight(), 96);
        QCOMPARE(form.Label2->fontName(), testFace());
        QVERIFY(form.Label2->isFontBold());
        QCOMPARE(form.Label14->y(), 500);
        QCOMPARE(form.Label14->fontColor(), 16777215);
        QCOMPARE(form.Label14->fontSize(), 48);
        QCOMPARE(form.Label14->fontName(), testMonoFace());
        QVERIFY(!form.Label14->isFontBold());

        // The editor shows the text as the file keeps it, with "**", while the label above has a
        // real line break in its place.
        QCOMPARE(form.Edit1->text(), QStringLiteral("距离高考**还有"));
        QCOMPARE(form.RzSpinner1->value(), 72);
        QCOMPARE(form.RzSpinner3->value(), 150);
        QCOMPARE(form.RzSpinner2->value(), 48);
        QCOMPARE(form.RzSpinner4->value(), 500);
        QCOMPARE(form.RzColorEdit1->selectedColor(), 255);
        QCOMPARE(form.RzColorEdit2->selectedColor(), 16777215);
        QCOMPARE(form.RzFontComboBox1->fontName(), testFace());
        QCOMPARE(form.RzFontComboBox2->fontName(), testMonoFace());
        QCOMPARE(form.Edit2->text(), QStringLiteral("高考加油**金榜题名"));
        QCOMPARE(DateTimeFormat::user().formatDate(form.DateTimePicker1->value()), std::string("2027/6/7"));
        // The date picker keeps its design time of day, the time picker its design date.
        QCOMPARE(DateTimeFormat::user().formatTime(form.DateTimePicker1->value()), userTime(19, 46, 4));
        QCOMPARE(DateTimeFormat::user().formatTime(form.DateTimePicker2->value()), userTime(9, 0, 0));
        QCOMPARE(DateTimeFormat::user().formatDate(form.DateTimePicker2->value()), std::string("2017/7/18"));

        // These texts live outside the form and hold the end moment and end title as loaded; the
        // title already has its "**" turned into a line break.
        QCOMPARE(EndDateText, std::string("2027/6/7"));
        QCOMPARE(EndTimeText, std::string("9:00:00"));
        QCOMPARE(EndTitleText, std::string("高考加油\r\n金榜题名"));
        QVERIFY(form.Timer1->isEnabled());
        // Lets the event loop run for a moment, so that a message box opened late would be seen by
        // the check below.
        QTest::qWait(20);
        QVERIFY(answerer.seen.empty());
    }

    // A program copied without its folder zy, the commonest slip, starts with the settings it
    // ships with, written where they belong, instead of a black screen and a report every second.
    void noFileIsMadeFromTheShippedSettings()
    {
        // Nothing is written here, so the form starts with no settings file.
        SettingsOnDisk settings;
        MessageBoxAnswerer answerer;
        TForm1 form;
        form.show();
        QFile shipped(QStringLiteral(":/opt.ini"));
        QVERIFY(shipped.open(QIODevice::ReadOnly));
        // The new file must equal the built-in resource byte for byte, not just hold the same
        // values.
        QCOMPARE(QByteArray::fromStdString(settings.bytes()), shipped.readAll());
        QCOMPARE(form.Label2->caption(), std::string("距离2027年高考\r\n还有"));
        // A countdown text ending in seconds shows that the end moment was loaded as well and the
        // count is running.
        QVERIFY(form.Label14->caption().ends_with("秒"));
        QTest::qWait(20);
        QVERIFY(answerer.seen.empty());
    }

    void wordInTitleColorStopsBothHandlersThere()
    {
        SettingsOnDisk settings;
        settings.write(SettingsOnDisk::complete({{"biaoti_color", "yellow"}}));
        MessageBoxAnswerer answerer;
        TForm1 form;
        form.show();
        form.preparePanel();
        // The looks stop at the color: the title is moved but keeps its design color, size and
        // face; the countdown keeps its design looks and is moved only by its top spinner.
        QCOMPARE(form.Label2->y(), 150);
        // Top comes before color in the load, and size and face after it: 150 is taken from the
        // file, while the rest keeps its design values.
        QCOMPARE(form.Label2->fontColor(), 65535);
        QCOMPARE(form.Label2->fontSize(), 100);
        QCOMPARE(form.Label2->fontName(), std::string("微软雅黑"));
        QCOMPARE(form.Label14->y(), 500);
        QCOMPARE(form.Label14->fontSize(), 8);
        // The editors are loaded up to the color.
        QCOMPARE(form.RzSpinner1->value(), 72);
        QCOMPARE(form.RzSpinner4->value(), 500);
        QCOMPARE(form.RzColorEdit1->selectedColor(), colorvalue::none);
        QCOMPARE(form.RzFontComboBox1->fontName(), std::string());
        QCOMPARE(form.Edit2->text(), QString());
        // The looks and the editors each stop at the same word, yet the user gets one message, not
        // two.
        QCOMPARE(answerer.seen.size(), std::size_t(1));
        QCOMPARE(answerer.seen[0].text.section(QLatin1Char('\n'), 0, 0), QStringLiteral("有错!请查验。"));
        // The message must name the key with its value, so the user can find the line to mend.
        QVERIFY2(answerer.seen[0].text.contains(QStringLiteral("biaoti_color=yellow")),
                 qPrintable(answerer.seen[0].text));
        QCOMPARE(answerer.seen[0].title, QStringLiteral("Ombrik倒计时软件"));
        QCOMPARE(answerer.seen[0].buttons, QStringList{QStringLiteral("确定")});
        QCOMPARE(answerer.seen[0].icon, QMessageBox::NoIcon);
    }

    void topsBeyondTheSpinnerRange()
    {
        SettingsOnDisk settings;
        settings.write(SettingsOnDisk::complete({{"biaoti_top", "1500"}, {"shijian_top", "-20"}}));
        TForm1 form;
        form.show();
        form.preparePanel();
        // The spinners hold 0 to 1000, so 1500 is shown as 1000 and -20 as 0, although the file
        // keeps both.
        QCOMPARE(form.RzSpinner3->value(), 1000);
        QCOMPARE(form.RzSpinner4->value(), 0);
        // The spinners' previews put the labels where the spinners stand; a change of size
        // applies the stored tops again.
        QCOMPARE(form.Label2->top(), 1000);
        form.resize(1000, 700);
        QCOMPARE(form.Label2->top(), 1500);
        // top() gives the stored number, not the place drawn: a label with a negative top is drawn
        // at its parent's upper edge.
        QCOMPARE(form.Label14->top(), -20);
    }

    void faceNamesMatchWithoutLetterCaseAndAreCutTo31Bytes()
    {
        SettingsOnDisk settings;
        // Eighteen characters of two bytes each in that code page, so five bytes more than the 31
        // that a label's face name may have.
        const std::string longFace = "字体字体字体字体字体字体字体字体字体"; // 36 bytes in code page 936
        const std::string face = latinFace();
        const std::string otherCase = QString::fromStdString(face).toUpper().toStdString();
        settings.write(SettingsOnDisk::complete({{"biaoti_fontname", otherCase}, {"shijian_fontname", longFace}}));
        TForm1 form;
        form.show();
        form.preparePanel();
        QCOMPARE(form.RzFontComboBox1->fontName(), face);
        // A face this machine lacks is kept whole, to be saved back as it was.
        QCOMPARE(form.RzFontComboBox2->currentIndex(), -1);
        QCOMPARE(form.RzFontComboBox2->fontName(), longFace);
        // The label keeps the file's spelling, while the chooser above answers with the spelling
        // of its list.
        QCOMPARE(form.Label2->fontName(), otherCase);
        // Fifteen characters take 30 bytes in code page 936 and a sixteenth would need 32, so the
        // cut falls after the fifteenth and splits no character. In this UTF-8 string the same
        // fifteen take 45 bytes.
        QCOMPARE(form.Label14->fontName(), longFace.substr(0, std::size_t{15} * 3));
    }

    void emptyFaceKeepsTheDesignFace()
    {
        SettingsOnDisk settings;
        // An empty name is no error: the title keeps its design face and the load goes on, as the
        // countdown's stored size of 48 shows.
        settings.write(SettingsOnDisk::complete({{"biaoti_fontname", ""}}));
        TForm1 form;
        form.show();
        QCOMPARE(form.Label2->fontName(), std::string("微软雅黑"));
        QCOMPARE(form.Label14->fontSize(), 48);
    }

    void backgroundIsScaledToTheWindow()
    {
        SettingsOnDisk settings;
        settings.write(SettingsOnDisk::complete());
        TForm1 form;
        form.show();
        // Resized after show(), so the picture has to follow a change of size and not just fit the
        // first one.
        form.resize(1024, 768);
        QCOMPARE(form.Image1->geometry(), QRect(0, 0, 1024, 768));
        // Smaller than the labels' stored tops; no check follows, so this just has to run through.
        form.resize(300, 200);
    }
};

APPLICATION_TEST_MAIN(FormLoadTest)
#include "FormLoadTest.moc"
