#pragma once

#include "core/time/DateTime.h"
#include "core/time/DateTimeFormat.h"

#include <QDateTimeEdit>

// A date picker (showing the date in the user's short date form) or a time picker (showing the
// time of day). Either holds a whole date-time value: setting the date keeps its time of day,
// setting the time keeps its date. As Windows' picker, it is one Tab stop: Left and Right move
// between its fields, Up and Down change the field. A click selects the field under the pointer;
// digits typed replace the selected field, which moves on to the next once it is full (four
// digits for a year; two, or one that no second digit can follow, for the others); Backspace
// takes back what was typed in the field; a value that cannot be (month 13, 31 June) is not taken.
class DateTimePicker : public QDateTimeEdit {
public:
    enum class Kind { Date, Time };

    DateTimePicker(Kind kind, QWidget* parent, const DateTimeForms& forms = DateTimeFormat::user().forms());

    DateTime value() const { return m_value; }
    void setValue(DateTime value);
    // Throws std::out_of_range for a date the picker does not take (before 1601 or after 9999).
    void setDate(DateTime date);
    void setTime(DateTime time);

    // A Windows date or time picture ("yyyy/M/d", "h:mm:ss tt") as a Qt display format.
    static QString displayFormat(const std::string& picture);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    bool focusNextPrevChild(bool next) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void followFormsInCalendar(const DateTimeForms& forms);
    int fieldAt(int position) const;
    void moveToField(int index);
    void typeDigit(int digit);
    void takeBackTyping();
    bool setField(int number);
    QDateTime withField(int number) const;
    bool isTwelveHour() const;
    int largestInField() const;
    int digitsInField() const;
    void showValue();
    void takeEdit();

    Kind kind;
    DateTime m_value = 0;
    QString typed;          // the digits typed into the selected field so far
    QDateTime beforeTyping; // what the picker showed before them
};
