// Values an IT person typed into opt.ini by hand that the program cannot take: one report in
// Chinese that names the key and the value as stored and says what to do, and a display that keeps
// its shape.
#include "support/ApplicationMain.h"
#include "WindowTestSupport.h"
#include "support/TestClock.h"
#include "window/Unit1.h"

#include <QRegularExpression>
#include <QTest>

namespace {

const DateTime today = moment(2026, 12, 15, 10);

// The report with the file's path and the keys and values it names taken out: what is left must
// be Chinese and punctuation, no sentence of the platform's in English.
QString withoutNamedParts(QString text, const QStringList& named)
{
    text.remove(nativePath(SettingsOnDisk::path()));
    for (const QString& part : named)
        text.remove(part);
    return text;
}

} // namespace

class HandEditedSettingsTest : public QObject {
    Q_OBJECT

private slots:
    void oneReportNamesTheKeyAndValue_data()
    {
        QTest::addColumn<QStringList>("edits"); // key=value, as SettingsOnDisk::complete() takes them
        QTest::addColumn<QStringList>("named");
        QTest::addColumn<bool>("counts");
        QTest::newRow("unreadable date") << QStringList{"shijian_1end=2027/13/45"}
                                         << QStringList{"shijian_1end=2027/13/45", "shijian_2end=9:00:00"} << false;
        QTest::newRow("a date in words") << QStringList{"shijian_1end=明年六月七日"}
                                         << QStringList{"shijian_1end=明年六月七日", "shijian_2end=9:00:00"} << false;
        QTest::newRow("unreadable time") << QStringList{"shijian_2end=25:61:00"}
                                         << QStringList{"shijian_1end=2027/6/7", "shijian_2end=25:61:00"} << false;
        QTest::newRow("both") << QStringList{"shijian_1end=2027/13/45", "shijian_2end=nine"}
                              << QStringList{"shijian_1end=2027/13/45", "shijian_2end=nine"} << false;
        QTest::newRow("a missing end time") << QStringList{"shijian_2end=<absent>"}
                                            << QStringList{"shijian_1end=2027/6/7", "缺少 shijian_2end"} << false;
        QTest::newRow("a year it cannot count to")
            << QStringList{"shijian_1end=2207/6/7"}
            << QStringList{"shijian_1end=2207/6/7", "shijian_2end=9:00:00", "距今 68 年以上"} << false;
        QTest::newRow("a size that is no number")
            << QStringList{"biaoti_size=大"} << QStringList{"biaoti_size=大", "biaoti_size=100"} << true;
        QTest::newRow("a colour that is no number")
            << QStringList{"shijian_color=red"} << QStringList{"shijian_color=red", "shijian_color=100"} << true;
    }

    void oneReportNamesTheKeyAndValue()
    {
        QFETCH(QStringList, edits);
        QFETCH(QStringList, named);
        QFETCH(bool, counts);
        SettingsOnDisk settings;
        SettingsOnDisk::Keys changes;
        for (const QString& edit : edits)
            changes.emplace_back(edit.section(QLatin1Char('='), 0, 0).toStdString(),
                                 edit.section(QLatin1Char('='), 1).toStdString());
        settings.write(SettingsOnDisk::complete(changes));
        TestClock clock(today);
        MessageBoxAnswerer answerer;
        TForm1 form;
        form.show();
        QTRY_VERIFY(!answerer.seen.empty());
        clock.advanceSeconds(1);
        form.Timer1->onTimer();
        QTRY_VERIFY(!QApplication::activeModalWidget());
        QCOMPARE(answerer.seen.size(), std::size_t(1));
        const QString text = answerer.seen[0].text;
        QCOMPARE(text.section(QLatin1Char('\n'), 0, 0), QStringLiteral("有错!请查验。"));
        for (const QString& part : named)
            QVERIFY2(text.contains(part), qPrintable(text));
        QVERIFY2(!withoutNamedParts(text, named).contains(QRegularExpression("[A-Za-z]")), qPrintable(text));
        // No number the user did not write, such as a count of seconds.
        QVERIFY2(!text.contains(QRegularExpression("\\d{6,}")), qPrintable(text));
        QCOMPARE(form.Label14->caption() == "--天--小时--分--秒", !counts);
        QCOMPARE(form.Label2->x(), (form.width() - form.Label2->width()) / 2);
        QCOMPARE(form.Label14->x(), (form.width() - form.Label14->width()) / 2);
    }
};

APPLICATION_TEST_MAIN(HandEditedSettingsTest)
#include "HandEditedSettingsTest.moc"
