// The date and time pickers: whole date-time values, shown in Windows' forms.
#include "support/ApplicationMain.h"
#include "window/WindowTestSupport.h"
#include "support/TestClock.h"
#include "support/Throws.h"
#include "toolkit/widgets/DateTimePicker.h"

#include <QCalendarWidget>
#include <QLayout>
#include <QLineEdit>
#include <QToolButton>
#include <QTest>

#include <algorithm>
#include <stdexcept>
#include <tuple>

namespace {

// Checks that a date or time picker keeps a whole date-time while the user edits one half of it,
// and that its text, typing and calendar follow the given `DateTimeForms`. The typing test is a
// table: each row names a start value, a field to click and keys to press, and the value is read
// straight after the last key. `insideField` turns a field's number into a point to click, by way
// of the line edit inside the picker that `editOf` finds. The other tests set values directly,
// walk the calendar's heading, or convert Windows' format pictures to Qt's.
QLineEdit* editOf(const DateTimePicker& picker)
{
    return picker.findChild<QLineEdit*>();
}

// A point over the first character of the picker's field `field`.
QPoint insideField(const DateTimePicker& picker, int field)
{
    QLineEdit* edit = editOf(picker);
    const QString shown = edit->text();
    int start = 0;
    // Finds each field's text from left to right, starting one character after the field before.
    // In 2027/6/7, field 2 is reached through 2027 at 0 and 6 at 5, giving 7 at 7. Starting again
    // from 0 would find the 7 inside the year.
    for (int index = 0, from = 0; index <= field; ++index) {
        start = static_cast<int>(shown.indexOf(picker.sectionText(picker.sectionAt(index)), from));
        from = start + 1;
    }
    const int middle = edit->height() / 2;
    // `cursorPositionAt` gives the gap between characters nearest to the point, so it first says
    // `start + 1` just past the middle of the field's first character. One pixel back is still on
    // that character, with the cursor before it. If no such pixel exists, the result is (-1, -1).
    for (int x = 0; x < edit->width(); ++x) {
        if (edit->cursorPositionAt(QPoint(x, middle)) == start + 1)
            return QPoint(x - 1, middle);
    }
    return QPoint(-1, -1);
}

} // namespace

class DateTimePickerTest : public QObject {
    Q_OBJECT

private slots:
    void datePickersHoldAWholeDateTime()
    {
        QWidget parent;
        DateTimePicker date(DateTimePicker::Kind::Date, &parent);
        date.setValue(moment(2017, 7, 18, 19, 46, 4));
        // The 9 o'clock given here is dropped: `setDate` takes the day and leaves 19:46:04 as it
        // was. A date out of range, as 1600-12-31 below, throws and leaves the value unchanged.
        date.setDate(moment(2027, 6, 7, 9));
        QCOMPARE(date.value(), moment(2027, 6, 7, 19, 46, 4));
        QCOMPARE(date.text(), QStringLiteral("2027/6/7"));
        QVERIFY(throws<std::out_of_range>([&] { date.setDate(moment(1600, 12, 31)); }));
        QCOMPARE(date.value(), moment(2027, 6, 7, 19, 46, 4));

        DateTimePicker time(DateTimePicker::Kind::Time, &parent);
        time.setValue(moment(2017, 7, 18));
        // The mirror case: the time is taken and the day 1899-12-30 is ignored, so 2017-07-18
        // stays.
        time.setTime(moment(1899, 12, 30, 9, 0, 0));
        QCOMPARE(time.value(), moment(2017, 7, 18, 9));
        QCOMPARE(time.text().toStdString(), userTime(9, 0, 0));
        // A time typed in keeps the date.
        QTest::keyClick(&time, Qt::Key_Up);
        QCOMPARE(time.value(), moment(2017, 7, 18, 10));
    }

    // Clicks on a field and keys typed, as in Windows' picker: "<" and ">" are Left and Right, "^"
    // is Up, "B" Backspace, digits are digits.
    void typingReplacesTheClickedField_data()
    {
        QTest::addColumn<bool>("isDate");
        QTest::addColumn<QString>("shortDate");
        QTest::addColumn<QString>("longTime");
        QTest::addColumn<double>("start");
        // Counted from 0 in the order shown, so the year is field 0 in yyyy/M/d but field 2 in
        // M/d/yyyy.
        QTest::addColumn<int>("field");
        QTest::addColumn<QString>("keys");
        QTest::addColumn<double>("expected");
        const DateTime june7 = moment(2027, 6, 7, 19, 46, 4);
        const DateTime nine = moment(2017, 7, 18, 9);
        // Expected values carry the half the picker does not show, 19:46:04 for dates and
        // 2017-07-18 for times, so a row also fails if typing disturbs that half.
        auto date = [](int year, int month, int day) { return moment(year, month, day, 19, 46, 4); };
        auto time = [](int hour, int minute, int second) { return moment(2017, 7, 18, hour, minute, second); };
        const QString chinese = QStringLiteral("yyyy/M/d");
        const QString chineseTime = QStringLiteral("H:mm:ss");
        const QString american = QStringLiteral("M/d/yyyy");
        const QString americanTime = QStringLiteral("h:mm:ss tt");
        QTest::newRow("year") << true << chinese << chineseTime << june7 << 0 << "2031" << date(2031, 6, 7);
        QTest::newRow("day over day") << true << chinese << chineseTime << date(2027, 6, 9) << 2 << "17"
                                      << date(2027, 6, 17);
        // After 1 a second digit can still follow, so 12 fills the month and the 5 goes to the
        // day. In the next row no month begins with 9 and has two digits, so the focus moves on at
        // once and 3 is the day.
        QTest::newRow("month, then on to the day")
            << true << chinese << chineseTime << june7 << 1 << "125" << date(2027, 12, 5);
        QTest::newRow("a month no digit can follow")
            << true << chinese << chineseTime << june7 << 1 << "93" << date(2027, 9, 3);
        // A number the field cannot take leaves the start value, not the part typed first: 13
        // gives June again, not January. The same holds for 31 June and hour 25.
        QTest::newRow("month 13") << true << chinese << chineseTime << june7 << 1 << "13" << june7;
        QTest::newRow("31 June") << true << chinese << chineseTime << june7 << 2 << "31" << june7;
        QTest::newRow("day 07") << true << chinese << chineseTime << date(2027, 6, 9) << 2 << "07" << june7;
        // Backspace drops the whole number begun, not its last digit: if the 2 had stayed, the
        // digits after it would make 2203.
        QTest::newRow("backspace") << true << chinese << chineseTime << june7 << 0 << "20B2030" << date(2030, 6, 7);
        // The day gives way to the new month: February 2027 has no 31st, so it becomes the 28th.
        QTest::newRow("31 January to February")
            << true << chinese << chineseTime << date(2027, 1, 31) << 1 << "2" << date(2027, 2, 28);
        // Up makes the 7th the 8th, Left goes to the month, and a lone 1 already counts as January
        // though another digit could follow.
        QTest::newRow("arrows as before") << true << chinese << chineseTime << june7 << 2 << "^<1" << date(2027, 1, 8);
        // No hour begins with 8 and has two digits, so the 30 falls to the minutes.
        QTest::newRow("hour, then minutes") << false << chinese << chineseTime << nine << 0 << "830" << time(8, 30, 0);
        QTest::newRow("minutes no digit can follow")
            << false << chinese << chineseTime << nine << 1 << "75" << time(9, 7, 5);
        QTest::newRow("hour 25") << false << chinese << chineseTime << nine << 0 << "25" << nine;
        // Keys that are no digits are passed over and do not move the field: the 4 still lands in
        // the seconds.
        QTest::newRow("letters") << false << chinese << chineseTime << nine << 2 << "a/4" << time(9, 0, 4);
        QTest::newRow("year, month first")
            << true << american << americanTime << june7 << 2 << "2031" << date(2031, 6, 7);
        QTest::newRow("month, day") << true << american << americanTime << june7 << 0 << "1225" << date(2027, 12, 25);
        QTest::newRow("31 June, month first") << true << american << americanTime << june7 << 1 << "31" << june7;
        // The half of the day is kept: 19:00 shows as 7 PM, and 8 typed over the 7 means 20:00,
        // not 8:00.
        QTest::newRow("afternoon hour") << false << american << americanTime << time(19, 0, 0) << 0 << "8"
                                        << time(20, 0, 0);
        QTest::newRow("hour 13 of twelve") << false << american << americanTime << nine << 0 << "13" << nine;
    }

    void typingReplacesTheClickedField()
    {
        QFETCH(bool, isDate);
        QFETCH(QString, shortDate);
        QFETCH(QString, longTime);
        QFETCH(double, start);
        QFETCH(int, field);
        QFETCH(QString, keys);
        QFETCH(double, expected);
        DateTimeForms forms;
        forms.shortDate = shortDate.toStdString();
        forms.longTime = longTime.toStdString();
        forms.amMarker = "AM";
        forms.pmMarker = "PM";
        QWidget parent;
        DateTimePicker picker(isDate ? DateTimePicker::Kind::Date : DateTimePicker::Kind::Time, &parent, forms);
        picker.setGeometry(0, 0, 120, 21);
        picker.setValue(start);
        parent.show();
        // The parent is shown and the picker has a fixed size by now, since the point is worked
        // out from the laid-out text. The check after it makes sure the click reached the field
        // before keys are typed.
        QTest::mouseClick(editOf(picker), Qt::LeftButton, {}, insideField(picker, field));
        QCOMPARE(picker.currentSectionIndex(), field);
        // Digits become Qt's key codes by their offset from `Key_0`; a character with no meaning
        // of its own here, such as the a and / of the letters row, is typed as it is.
        for (const QChar key : keys) {
            if (key.isDigit())
                QTest::keyClick(&picker, Qt::Key(Qt::Key_0 + key.digitValue()));
            else if (key == u'<' || key == u'>')
                QTest::keyClick(&picker, key == u'<' ? Qt::Key_Left : Qt::Key_Right);
            else if (key == u'^')
                QTest::keyClick(&picker, Qt::Key_Up);
            else if (key == u'B')
                QTest::keyClick(&picker, Qt::Key_Backspace);
            else
                QTest::keyClick(&picker, key.toLatin1());
        }
        QCOMPARE(picker.value(), expected);
    }

    // Heading and weeks of the drop-down calendar in the locale's forms, as in Windows' picker.
    void calendarFollowsTheLocale()
    {
        DateTimeForms english;
        english.yearMonth = "MMMM yyyy";
        // Month names are counted from 0, so June is 5. The first day of the week counts from
        // Sunday as 0, while Qt's own Sunday is 7; the case below expects the converted value.
        english.monthNames[5] = "June";
        english.monthNames[6] = "July";
        english.firstDayOfWeek = 0;
        // Each heading lists four texts: the first two for June, the last two for the month after.
        // The order within a pair matters, year first in Chinese and month first in English.
        const std::tuple<const char*, DateTimeForms, QStringList, Qt::DayOfWeek> cases[] = {
            {"Chinese", DateTimeForms{}, {"2027年", "6月", "2027年", "7月"}, Qt::Monday},
            {"English", english, {"June", "2027", "July", "2027"}, Qt::Sunday},
        };
        for (const auto& [name, forms, heading, firstDay] : cases) {
            QWidget parent;
            DateTimePicker picker(DateTimePicker::Kind::Date, &parent, forms);
            picker.setValue(moment(2027, 6, 7));
            QCalendarWidget* calendar = picker.calendarWidget();
            calendar->setSelectedDate(QDate(2027, 6, 7));
            QCOMPARE(calendar->firstDayOfWeek(), firstDay);
            // Found by the name Qt gives this bar inside `QCalendarWidget`, which has no public
            // call for it.
            const QWidget* bar = calendar->findChild<QWidget*>(QStringLiteral("qt_calendar_navigationbar"));
            const auto buttons = bar->findChildren<QToolButton*>(QString(), Qt::FindDirectChildrenOnly);
            // Reads the buttons anew at each call, so it also serves after the month has changed.
            // Buttons without text are left out, and the rest are sorted by their place in the
            // layout, since `findChildren` does not follow that order.
            auto shown = [&] {
                QList<QToolButton*> texts;
                for (QToolButton* button : buttons) {
                    if (!button->text().isEmpty())
                        texts.append(button);
                }
                // In the order they stand in, from left to right.
                std::sort(texts.begin(), texts.end(),
                          [bar](auto* a, auto* b) { return bar->layout()->indexOf(a) < bar->layout()->indexOf(b); });
                QStringList result;
                for (QToolButton* button : texts)
                    result << button->text();
                return result;
            };
            QCOMPARE(shown(), heading.mid(0, 2));
            // Turns the page without changing the selected date, so the heading has to follow the
            // page shown.
            calendar->showNextMonth();
            QCOMPARE(shown(), heading.mid(2, 2));
        }
    }

    void pickerFormsComeFromWindowsPictures()
    {
        // Windows' tt becomes Qt's AP, and a single y becomes yy, as Qt has no one-letter year.
        // Quoted text passes through with its quotes, which both sides use for literals.
        QCOMPARE(DateTimePicker::displayFormat("yyyy/M/d"), QStringLiteral("yyyy/M/d"));
        QCOMPARE(DateTimePicker::displayFormat("h:mm:ss tt"), QStringLiteral("h:mm:ss AP"));
        QCOMPARE(DateTimePicker::displayFormat("d/M/y"), QStringLiteral("d/M/yy"));
        QCOMPARE(DateTimePicker::displayFormat("yyyy'年'M'月'd'日'"), QStringLiteral("yyyy'年'M'月'd'日'"));
    }
};

APPLICATION_TEST_MAIN(DateTimePickerTest)
#include "DateTimePickerTest.moc"
