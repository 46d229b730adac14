#include "core/time/DateTimeFormat_p.h"

// The forms of a Chinese Windows, so that a settings file written there reads the same here.
DateTimeForms userForms()
{
    return DateTimeForms{};
}
