#pragma once

#include "core/DateTime.h"

#include <QDateTimeEdit>

// A date picker (showing the date in the user's short date form) or a time picker (showing the
// time of day). Either holds a whole date-time value: setting the date keeps its time of day,
// setting the time keeps its date. As Windows' picker, it is one Tab stop: Left and Right move
// between its fields, Up and Down change the field.
class DateTimePicker : public QDateTimeEdit {
public:
    enum class Kind { Date, Time };

    DateTimePicker(Kind kind, QWidget* parent);

    DateTime value() const { return m_value; }
    void setValue(DateTime value);
    // Throws std::out_of_range for a date the picker does not take (before 1601 or after 9999).
    void setDate(DateTime date);
    void setTime(DateTime time);

    // A Windows date or time picture ("yyyy/M/d", "h:mm:ss tt") as a Qt display format.
    static QString displayFormat(const std::string& picture);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool focusNextPrevChild(bool next) override;

private:
    void moveToField(int index);
    void showValue();
    void takeEdit();

    Kind kind;
    DateTime m_value = 0;
};
