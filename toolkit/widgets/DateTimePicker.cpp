#include "toolkit/widgets/DateTimePicker.h"

#include "core/time/DateTimeFormat.h"
#include "core/time/DateTimePicture.h"

#include <QBoxLayout>
#include <QCalendarWidget>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QSignalBlocker>
#include <QToolButton>

#include <algorithm>
#include <stdexcept>

namespace {

// Literal text in a Qt display format: separators stand as they are, anything else is quoted so
// that none of its letters is taken for a field; a quote is written twice either way.
QString qtLiteral(const QString& text)
{
    QString escaped = text;
    escaped.replace(u'\'', QStringLiteral("''"));
    const bool separatorsOnly = std::all_of(text.begin(), text.end(),
                                            [](QChar c) { return c.unicode() < 0x80 && (c.isPunct() || c.isSpace()); });
    return separatorsOnly ? escaped : u'\'' + escaped + u'\'';
}

QDate toQDate(const CivilDate& date)
{
    return QDate(date.year, date.month, date.day);
}

Qt::DayOfWeek qtDay(int dayFromSunday)
{
    return dayFromSunday == 0 ? Qt::Sunday : Qt::DayOfWeek(dayFromSunday);
}

// The year's and the month's part of a year-month picture ("yyyy'年'M'月'", "MMMM yyyy"), each
// field with the literals after it, and whether the year comes first.
struct Heading {
    QString year;
    QString month;
    bool yearFirst = true;
};

Heading headingOf(const DateTimeForms& forms, int year, int month)
{
    using datetimepicture::Field;
    Heading heading;
    QString* current = nullptr;
    bool seenMonth = false;
    for (const datetimepicture::Part& part : datetimepicture::parse(forms.yearMonth)) {
        if (part.field == Field::Year) {
            current = &heading.year;
            heading.yearFirst = !seenMonth;
            *current += part.width <= 2 ? QString::number(year % 100).rightJustified(2, u'0') : QString::number(year);
        } else if (part.field == Field::Month) {
            current = &heading.month;
            seenMonth = true;
            const auto index = static_cast<std::size_t>(month - 1);
            if (part.width >= 4)
                *current += QString::fromStdString(forms.monthNames[index]);
            else if (part.width == 3)
                *current += QString::fromStdString(forms.shortMonthNames[index]);
            else
                *current += QString::number(month).rightJustified(part.width, u'0');
        } else if (part.field == Field::Literal && current) {
            *current += QString::fromStdString(part.literal);
        }
    }
    heading.year = heading.year.trimmed();
    heading.month = heading.month.trimmed();
    return heading;
}

} // namespace

DateTimePicker::DateTimePicker(Kind pickerKind, QWidget* parent, const DateTimeForms& forms)
    : QDateTimeEdit(parent), kind(pickerKind)
{
    setDisplayFormat(displayFormat(kind == Kind::Date ? forms.shortDate : forms.longTime));
    setDateRange(toQDate(datetime::firstPickableDate), toQDate(datetime::lastPickableDate));
    setCalendarPopup(kind == Kind::Date);
    if (kind == Kind::Date)
        followFormsInCalendar(forms);
    connect(this, &QDateTimeEdit::dateTimeChanged, this, &DateTimePicker::takeEdit);
    lineEdit()->installEventFilter(this);
    showValue();
}

// The drop-down calendar follows the user's locale, as Windows' does: its heading in the locale's
// year-month form ("2027年6月", not Qt's "六月 2027"), its weeks from the locale's first day.
void DateTimePicker::followFormsInCalendar(const DateTimeForms& forms)
{
    QCalendarWidget* calendar = calendarWidget();
    calendar->setFirstDayOfWeek(qtDay(forms.firstDayOfWeek));
    auto* month = calendar->findChild<QToolButton*>(QStringLiteral("qt_calendar_monthbutton"));
    auto* year = calendar->findChild<QToolButton*>(QStringLiteral("qt_calendar_yearbutton"));
    auto* bar = calendar->findChild<QWidget*>(QStringLiteral("qt_calendar_navigationbar"));
    auto* layout = bar ? qobject_cast<QBoxLayout*>(bar->layout()) : nullptr;
    if (!month || !year || !layout)
        return;
    if (headingOf(forms, 2000, 1).yearFirst) {
        layout->removeWidget(year);
        layout->insertWidget(layout->indexOf(month), year);
    }
    // Qt writes its own texts whenever the page changes, just before it says so.
    auto relabel = [forms, month, year](int shownYear, int shownMonth) {
        const Heading heading = headingOf(forms, shownYear, shownMonth);
        year->setText(heading.year);
        month->setText(heading.month);
    };
    connect(calendar, &QCalendarWidget::currentPageChanged, year, relabel);
    relabel(calendar->yearShown(), calendar->monthShown());
}

void DateTimePicker::setValue(DateTime value)
{
    m_value = value;
    showValue();
}

void DateTimePicker::setDate(DateTime date)
{
    if (!datetime::isPickable(date))
        throw std::out_of_range("Failed to set calendar date or time");
    setValue(datetime::dateOf(date) + datetime::timeOf(m_value));
}

void DateTimePicker::setTime(DateTime time)
{
    setValue(datetime::dateOf(m_value) + datetime::timeOf(time));
}

void DateTimePicker::keyPressEvent(QKeyEvent* event)
{
    const bool plain = !(event->modifiers() & ~Qt::KeypadModifier);
    const bool numberField = currentSection() != AmPmSection;
    if (plain && (event->key() == Qt::Key_Left || event->key() == Qt::Key_Right)) {
        moveToField(currentSectionIndex() + (event->key() == Qt::Key_Right ? 1 : -1));
        return;
    }
    if (plain && numberField && event->key() >= Qt::Key_0 && event->key() <= Qt::Key_9) {
        typeDigit(event->key() - Qt::Key_0);
        return;
    }
    if (plain && event->key() == Qt::Key_Backspace) {
        takeBackTyping();
        return;
    }
    // Qt would put any other character into the text; Windows' picker takes none.
    if (numberField && !event->text().isEmpty() && event->text().front().isPrint())
        return;
    typed.clear();
    QDateTimeEdit::keyPressEvent(event);
}

void DateTimePicker::focusOutEvent(QFocusEvent* event)
{
    typed.clear();
    QDateTimeEdit::focusOutEvent(event);
}

// Tab leaves the picker, instead of walking through its fields.
bool DateTimePicker::focusNextPrevChild(bool next)
{
    return QWidget::focusNextPrevChild(next); // NOLINT(bugprone-parent-virtual-call): past QDateTimeEdit's
}

// A press on the text selects the field under the pointer, as in Windows' picker; there is no
// text to drag a selection over.
bool DateTimePicker::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != lineEdit())
        return QDateTimeEdit::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick: {
        if (!hasFocus())
            setFocus(Qt::MouseFocusReason);
        const int position = lineEdit()->cursorPositionAt(static_cast<QMouseEvent*>(event)->pos());
        moveToField(fieldAt(position));
        return true;
    }
    case QEvent::MouseMove:
    case QEvent::MouseButtonRelease: return true;
    default: return QDateTimeEdit::eventFilter(watched, event);
    }
}

// The field whose text holds `position`, or the last one before it. The separators between the
// fields hold no digits, so each field's text is found after the one before it.
int DateTimePicker::fieldAt(int position) const
{
    const QString shown = lineEdit()->text();
    int field = 0;
    for (int index = 0, from = 0; index < sectionCount(); ++index) {
        const int start = shown.indexOf(sectionText(sectionAt(index)), from);
        if (start < 0 || start > position)
            break;
        field = index;
        from = start + static_cast<int>(sectionText(sectionAt(index)).size());
    }
    return field;
}

void DateTimePicker::moveToField(int index)
{
    typed.clear();
    setCurrentSectionIndex(std::clamp(index, 0, sectionCount() - 1));
    setSelectedSection(currentSection());
}

void DateTimePicker::typeDigit(int digit)
{
    if (typed.isEmpty())
        beforeTyping = dateTime();
    typed += QChar(u'0' + digit);
    const int number = typed.toInt();
    const bool full = typed.size() >= digitsInField() || number * 10 > largestInField();
    const bool taken = setField(number);
    if (!full)
        return;
    if (taken) {
        moveToField(currentSectionIndex() + 1);
        return;
    }
    takeBackTyping();
}

void DateTimePicker::takeBackTyping()
{
    if (!typed.isEmpty())
        setDateTime(beforeTyping);
    typed.clear();
    setSelectedSection(currentSection());
}

bool DateTimePicker::setField(int number)
{
    const QDateTime changed = withField(number);
    if (!changed.isValid() || changed.date() < minimumDate() || changed.date() > maximumDate())
        return false;
    setDateTime(changed);
    setSelectedSection(currentSection());
    return true;
}

// What the picker shows with the selected field set to `number`; nothing valid for a value that
// cannot be. A month or year that leaves the day beyond its month's end takes that month's last
// day, as Windows' picker does.
QDateTime DateTimePicker::withField(int number) const
{
    const QDate day = date();
    const QTime clock = time();
    auto onDay = [&](int year, int month, int dayOfMonth) {
        const QDate first(year, month, 1);
        if (!first.isValid())
            return QDateTime();
        return QDateTime(QDate(year, month, std::min(dayOfMonth, first.daysInMonth())), clock);
    };
    auto atTime = [&](int hour, int minute, int second) {
        const QTime changed(hour, minute, second);
        return changed.isValid() ? QDateTime(day, changed) : QDateTime();
    };
    switch (currentSection()) {
    case YearSection:
        return onDay(digitsInField() == 2 ? day.year() / 100 * 100 + number : number, day.month(), day.day());
    case MonthSection: return onDay(day.year(), number, day.day());
    case DaySection: {
        const QDate changed(day.year(), day.month(), number);
        return changed.isValid() ? QDateTime(changed, clock) : QDateTime();
    }
    case HourSection:
        if (isTwelveHour())
            return number >= 1 && number <= 12
                ? atTime(number % 12 + (clock.hour() >= 12 ? 12 : 0), clock.minute(), clock.second())
                : QDateTime();
        return atTime(number, clock.minute(), clock.second());
    case MinuteSection: return atTime(clock.hour(), number, clock.second());
    case SecondSection: return atTime(clock.hour(), clock.minute(), number);
    default: return QDateTime();
    }
}

bool DateTimePicker::isTwelveHour() const
{
    return QDateTimeEdit::displayFormat().contains(QStringLiteral("AP"));
}

int DateTimePicker::largestInField() const
{
    switch (currentSection()) {
    case YearSection: return digitsInField() == 2 ? 99 : 9999;
    case MonthSection: return 12;
    case DaySection: return 31;
    case HourSection: return isTwelveHour() ? 12 : 23;
    default: return 59;
    }
}

int DateTimePicker::digitsInField() const
{
    return currentSection() == YearSection && sectionText(YearSection).size() > 2 ? 4 : 2;
}

void DateTimePicker::showValue()
{
    const QSignalBlocker blocker(this);
    const CivilDate date = datetime::decodeDate(m_value);
    const TimeOfDay time = datetime::decodeTime(m_value);
    if (kind == Kind::Date)
        QDateTimeEdit::setDate(toQDate(date));
    else
        QDateTimeEdit::setTime(QTime(time.hour, time.minute, time.second));
}

void DateTimePicker::takeEdit()
{
    if (kind == Kind::Date) {
        const QDate shown = date();
        m_value = datetime::encodeDate({shown.year(), shown.month(), shown.day()}) + datetime::timeOf(m_value);
    } else {
        const QTime shown = time();
        m_value = datetime::dateOf(m_value) + datetime::encodeTime({shown.hour(), shown.minute(), shown.second(), 0});
    }
}

QString DateTimePicker::displayFormat(const std::string& picture)
{
    using datetimepicture::Field;
    QString format;
    for (const datetimepicture::Part& part : datetimepicture::parse(picture)) {
        switch (part.field) {
        case Field::Literal: format += qtLiteral(QString::fromStdString(part.literal)); break;
        case Field::Year: format += part.width <= 2 ? QStringLiteral("yy") : QStringLiteral("yyyy"); break;
        case Field::Month: format += QString(part.width, u'M'); break;
        case Field::Day: format += QString(part.width, u'd'); break;
        case Field::Hour24: format += QString(part.width, u'H'); break;
        case Field::Hour12: format += QString(part.width, u'h'); break;
        case Field::Minute: format += QString(part.width, u'm'); break;
        case Field::Second: format += QString(part.width, u's'); break;
        case Field::Marker: format += QStringLiteral("AP"); break;
        }
    }
    return format;
}
