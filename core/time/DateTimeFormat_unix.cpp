#include "core/time/DateTimeFormat.h"

// The forms of a Chinese Windows, so that a settings file written there reads the same here.
DateTimeForms DateTimeFormat::userForms()
{
    return DateTimeForms{};
}
