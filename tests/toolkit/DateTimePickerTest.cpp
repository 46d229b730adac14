// The date and time pickers: whole date-time values, shown in Windows' forms.
#include "window/WindowTestSupport.h"
#include "support/TestClock.h"
#include "support/Throws.h"
#include "toolkit/DateTimePicker.h"

#include <QTest>

#include <stdexcept>

class DateTimePickerTest : public QObject {
    Q_OBJECT

private slots:
    void datePickersHoldAWholeDateTime()
    {
        QWidget parent;
        DateTimePicker date(DateTimePicker::Kind::Date, &parent);
        date.setValue(moment(2017, 7, 18, 19, 46, 4));
        // Only the day is taken: the 9:00 given here is dropped and 19:46:04 stays.
        date.setDate(moment(2027, 6, 7, 9));
        QCOMPARE(date.value(), moment(2027, 6, 7, 19, 46, 4));
        QCOMPARE(date.text(), QStringLiteral("2027/6/7"));
        // The refused date must leave the value as it was, which the next comparison checks.
        QVERIFY(throws<std::out_of_range>([&] { date.setDate(moment(1600, 12, 31)); }));
        QCOMPARE(date.value(), moment(2027, 6, 7, 19, 46, 4));

        DateTimePicker time(DateTimePicker::Kind::Time, &parent);
        time.setValue(moment(2017, 7, 18));
        // The other way round: the argument's day, in 1899, is ignored and only its 9:00 is taken.
        time.setTime(moment(1899, 12, 30, 9, 0, 0));
        QCOMPARE(time.value(), moment(2017, 7, 18, 9));
        QCOMPARE(time.text().toStdString(), userTime(9, 0, 0));
        // A time typed in keeps the date.
        QTest::keyClick(&time, Qt::Key_Up);
        // The key raises the hour, from 9 to 10.
        QCOMPARE(time.value(), moment(2017, 7, 18, 10));
    }

    void pickerFormsComeFromWindowsPictures()
    {
        QCOMPARE(DateTimePicker::displayFormat("yyyy/M/d"), QStringLiteral("yyyy/M/d"));
        // Windows' mark for morning or afternoon, tt, becomes Qt's AP.
        QCOMPARE(DateTimePicker::displayFormat("h:mm:ss tt"), QStringLiteral("h:mm:ss AP"));
        // A single y is widened to yy, while d and M stay single.
        QCOMPARE(DateTimePicker::displayFormat("d/M/y"), QStringLiteral("d/M/yy"));
        // Quoted text passes through with its quotes.
        QCOMPARE(DateTimePicker::displayFormat("yyyy'年'M'月'd'日'"), QStringLiteral("yyyy'年'M'月'd'日'"));
    }
};

QTEST_MAIN(DateTimePickerTest)
#include "DateTimePickerTest.moc"
