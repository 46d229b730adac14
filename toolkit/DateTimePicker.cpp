#include "toolkit/DateTimePicker.h"

#include "core/DateTimeFormat.h"

#include <QKeyEvent>
#include <QSignalBlocker>

#include <algorithm>
#include <stdexcept>

namespace {

const CivilDate firstDate{1601, 1, 1};
const CivilDate lastDate{9999, 12, 31};

QDate toQDate(const CivilDate& date)
{
    return QDate(date.year, date.month, date.day);
}

} // namespace

DateTimePicker::DateTimePicker(Kind pickerKind, QWidget* parent) : QDateTimeEdit(parent), kind(pickerKind)
{
    const DateTimeForms& forms = DateTimeFormat::user().forms();
    setDisplayFormat(displayFormat(kind == Kind::Date ? forms.shortDate : forms.longTime));
    setDateRange(toQDate(firstDate), toQDate(lastDate));
    setCalendarPopup(kind == Kind::Date);
    connect(this, &QDateTimeEdit::dateTimeChanged, this, &DateTimePicker::takeEdit);
    showValue();
}

void DateTimePicker::setValue(DateTime value)
{
    current = value;
    showValue();
}

void DateTimePicker::setDate(DateTime date)
{
    const DateTime day = datetime::dateOf(date);
    if (day < datetime::encodeDate(firstDate) || day > datetime::encodeDate(lastDate))
        throw std::out_of_range("Failed to set calendar date or time");
    setValue(day + datetime::timeOf(current));
}

void DateTimePicker::setTime(DateTime time)
{
    setValue(datetime::dateOf(current) + datetime::timeOf(time));
}

void DateTimePicker::keyPressEvent(QKeyEvent* event)
{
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
    return QWidget::focusNextPrevChild(next);
}

void DateTimePicker::moveToField(int index)
{
    setCurrentSectionIndex(std::clamp(index, 0, sectionCount() - 1));
    setSelectedSection(currentSection());
}

void DateTimePicker::showValue()
{
    const QSignalBlocker blocker(this);
    const CivilDate date = datetime::decodeDate(current);
    const TimeOfDay time = datetime::decodeTime(current);
    if (kind == Kind::Date)
        QDateTimeEdit::setDate(toQDate(date));
    else
        QDateTimeEdit::setTime(QTime(time.hour, time.minute, time.second));
}

void DateTimePicker::takeEdit()
{
    if (kind == Kind::Date) {
        const QDate shown = date();
        current = datetime::encodeDate({shown.year(), shown.month(), shown.day()}) + datetime::timeOf(current);
    } else {
        const QTime shown = time();
        current = datetime::dateOf(current) + datetime::encodeTime({shown.hour(), shown.minute(), shown.second(), 0});
    }
}

QString DateTimePicker::displayFormat(const std::string& picture)
{
    QString format;
    for (std::size_t i = 0; i < picture.size();) {
        const char letter = picture[i];
        if (letter == '\'') {
            const std::size_t close = picture.find('\'', i + 1);
            const std::size_t end = close == std::string::npos ? picture.size() : close + 1;
            format += QString::fromStdString(picture.substr(i, end - i));
            i = end;
            continue;
        }
        std::size_t run = i;
        while (run < picture.size() && picture[run] == letter)
            ++run;
        const std::size_t width = run - i;
        if (letter == 't')
            format += QStringLiteral("AP");
        else if (letter == 'y')
            format += width <= 2 ? QStringLiteral("yy") : QStringLiteral("yyyy");
        else
            format += QString::fromStdString(picture.substr(i, width));
        i = run;
    }
    return format;
}
