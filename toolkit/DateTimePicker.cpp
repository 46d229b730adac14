/*
 * Keeps a full date-time value behind a Qt editor that displays only its date or only its time.
 * The value flows out through showValue, which fills the editor with signals blocked, and back
 * through takeEdit, which runs when the editor's content changes and replaces just the displayed
 * half. setDate and setTime merge their half into the value and go through setValue. The
 * constructor turns the user's date or time picture into Qt's display format.
 */
#include "toolkit/DateTimePicker.h"

#include "core/DateTimeFormat.h"
#include "core/DateTimePicture.h"

#include <QKeyEvent>
#include <QSignalBlocker>

#include <algorithm>
#include <stdexcept>

namespace {

const CivilDate firstDate{1601, 1, 1};
const CivilDate lastDate{9999, 12, 31};

// Literal text in a Qt display format: separators stand as they are, anything else is quoted so
// that none of its letters is taken for a field; a quote is written twice either way.
QString qtLiteral(const QString& text)
{
    QString escaped = text;
    escaped.replace(u'\'', QStringLiteral("''"));
    const bool separatorsOnly = std::all_of(text.begin(), text.end(),
                                            [](QChar c) { return c.unicode() < 0x80 && (c.isPunct() || c.isSpace()); });
    // A lone "/" passes through bare, while "年" comes out as '年' in quotes.
    return separatorsOnly ? escaped : u'\'' + escaped + u'\'';
}

QDate toQDate(const CivilDate& date)
{
    return QDate(date.year, date.month, date.day);
}

} // namespace

DateTimePicker::DateTimePicker(Kind pickerKind, QWidget* parent) : QDateTimeEdit(parent), kind(pickerKind)
{
    const DateTimeForms& forms = DateTimeFormat::user().forms();
    setDisplayFormat(displayFormat(kind == Kind::Date ? forms.shortDate : forms.longTime));
    // Qt's own lowest date lies in 1752, so without this the editor would refuse the earlier years
    // that setDate accepts.
    setDateRange(toQDate(firstDate), toQDate(lastDate));
    setCalendarPopup(kind == Kind::Date);
    connect(this, &QDateTimeEdit::dateTimeChanged, this, &DateTimePicker::takeEdit);
    showValue();
}

void DateTimePicker::setValue(DateTime value)
{
    m_value = value;
    showValue();
}

void DateTimePicker::setDate(DateTime date)
{
    // Cut to the whole day before the comparison: 9999-12-31 18:00 would otherwise exceed the last
    // date. The throw comes before the value is touched.
    const DateTime day = datetime::dateOf(date);
    if (day < datetime::encodeDate(firstDate) || day > datetime::encodeDate(lastDate))
        throw std::out_of_range("Failed to set calendar date or time");
    setValue(day + datetime::timeOf(m_value));
}

void DateTimePicker::setTime(DateTime time)
{
    setValue(datetime::dateOf(m_value) + datetime::timeOf(time));
}

void DateTimePicker::keyPressEvent(QKeyEvent* event)
{
    // Arrow keys of the keypad carry KeypadModifier and still count as plain; with Shift or Ctrl
    // the key goes to Qt's own handling.
    const bool plain = !(event->modifiers() & ~Qt::KeypadModifier);
    if (plain && (event->key() == Qt::Key_Left || event->key() == Qt::Key_Right)) {
        moveToField(currentSectionIndex() + (event->key() == Qt::Key_Right ? 1 : -1));
        return;
    }
    QDateTimeEdit::keyPressEvent(event);
}

// Tab leaves the picker, instead of walking through its fields.
bool DateTimePicker::focusNextPrevChild(bool next)
{
    return QWidget::focusNextPrevChild(next); // NOLINT(bugprone-parent-virtual-call): past QDateTimeEdit's
}

void DateTimePicker::moveToField(int index)
{
    // Left on the first field asks for index -1 and stays at 0; Right on the last stays there too.
    setCurrentSectionIndex(std::clamp(index, 0, sectionCount() - 1));
    setSelectedSection(currentSection());
}

void DateTimePicker::showValue()
{
    // Without the blocker, takeEdit would run on the editor's copy of the time, which has no
    // milliseconds, and strip them from the value.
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
        // An edit of the time sets the milliseconds to 0; the date half is kept.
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
        // Qt knows only two-digit and four-digit years, so a width of 1 becomes "yy" and anything
        // above 2 "yyyy".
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
