// A settings file from another machine: the shipped zy/opt.ini (2027/6/7, 9:00:00) under the date
// and time forms of another locale. Run under Wine once per locale, each in a prefix of its own
// (tests/windows/in-locale.sh); OMBRIK_SHORT_DATE names the short date form the locale is set to.
#include "support/ApplicationMain.h"
#include "WindowTestSupport.h"
#include "core/settings/Settings.h"
#include "support/TestClock.h"
#include "toolkit/application/Application.h"
#include "window/Unit1.h"

#include <QRegularExpression>
#include <QTest>

class LocaleTest : public QObject {
    Q_OBJECT

private:
    SettingsOnDisk settings;

    static void verifyCountingDown(TForm1& form)
    {
        QVERIFY(form.Label14->isVisible());
        const QRegularExpression countdown(QStringLiteral("^\\d+天\\d\\d小时\\d\\d分\\d\\d秒$"));
        QVERIFY2(countdown.match(QString::fromStdString(form.Label14->caption())).hasMatch(),
                 form.Label14->caption().c_str());
    }

private slots:
    void initTestCase()
    {
        Application::setTitle("Ombrik倒计时软件");
        QCOMPARE(QString::fromStdString(DateTimeFormat::user().forms().shortDate),
                 QString::fromLocal8Bit(qgetenv("OMBRIK_SHORT_DATE")));
        QVERIFY(settings.writeShipped());
    }

    void theShippedFileStartsAndCountsDown()
    {
        MessageBoxAnswerer answerer;
        TForm1 form;
        form.show();
        form.preparePanel();
        form.Timer1Timer();
        verifyCountingDown(form);
        QCOMPARE(datetime::dateOf(form.DateTimePicker1->value()), moment(2027, 6, 7));
        QCOMPARE(datetime::timeOf(form.DateTimePicker2->value()), datetime::encodeTime({9, 0, 0, 0}));
        QTest::qWait(20);
        QVERIFY(answerer.seen.empty());
    }

    // The save writes the locale's own forms, which the next start reads.
    void aSaveWritesWhatTheLocaleReadsBack()
    {
        {
            MessageBoxAnswerer answerer;
            TForm1 form;
            form.show();
            form.Label2DblClick();
            form.RzButton1Click();
            QCOMPARE(answerer.seen.size(), std::size_t(1));
            QCOMPARE(answerer.seen[0].text, QStringLiteral("保存成功！"));
        }
        const DateTimeFormat& forms = DateTimeFormat::user();
        const Settings saved = Settings::fromFile(SettingsOnDisk::path()).value();
        QCOMPARE(saved.read("shijian_1end"), forms.formatDate(moment(2027, 6, 7)));
        QCOMPARE(saved.read("shijian_2end"), forms.formatTime(datetime::encodeTime({9, 0, 0, 0})));
        QCOMPARE(forms.readDate(saved.read("shijian_1end")), moment(2027, 6, 7));

        MessageBoxAnswerer answerer;
        TForm1 restarted;
        restarted.show();
        restarted.Timer1Timer();
        verifyCountingDown(restarted);
        QTest::qWait(20);
        QVERIFY(answerer.seen.empty());
    }
};

APPLICATION_TEST_MAIN(LocaleTest)
#include "LocaleTest.moc"
