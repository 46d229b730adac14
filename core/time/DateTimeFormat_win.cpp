/*
 * Builds the user's forms on Windows by asking the system locale for each text in turn and
 * converting it to UTF-8. The forms begin as the built-in defaults, and a default stays wherever
 * the locale gives nothing usable.
 */
#include "core/time/DateTimeFormat.h"

#include <windows.h>

namespace {

std::string localeInfo(LCTYPE type, const char* fallback)
{
    wchar_t wide[128];
    const int wideLength = GetLocaleInfoEx(LOCALE_NAME_USER_DEFAULT, type, wide, 128);
    // The length counts the closing null: 0 is a failure and 1 an empty text, and both take the
    // fallback.
    if (wideLength <= 1)
        return fallback;
    char utf8[512];
    const int length = WideCharToMultiByte(CP_UTF8, 0, wide, wideLength - 1, utf8, sizeof utf8, nullptr, nullptr);
    return length > 0 ? std::string(utf8, static_cast<std::size_t>(length)) : std::string(fallback);
}

} // namespace

DateTimeForms DateTimeFormat::userForms()
{
    DateTimeForms forms;
    forms.shortDate = localeInfo(LOCALE_SSHORTDATE, forms.shortDate.c_str());
    forms.longTime = localeInfo(LOCALE_STIMEFORMAT, forms.longTime.c_str());
    forms.amMarker = localeInfo(LOCALE_S1159, forms.amMarker.c_str());
    forms.pmMarker = localeInfo(LOCALE_S2359, forms.pmMarker.c_str());
    for (LCTYPE month = 0; month < 12; ++month) {
        forms.monthNames[month] = localeInfo(LOCALE_SMONTHNAME1 + month, forms.monthNames[month].c_str());
        forms.shortMonthNames[month] = localeInfo(LOCALE_SABBREVMONTHNAME1 + month,
                                                  forms.shortMonthNames[month].c_str());
    }
    // The locale's days run from Monday, ours from Sunday.
    for (LCTYPE day = 0; day < 7; ++day) {
        // Sunday, our 0, becomes 6, the locale's last day; Monday, our 1, becomes 0.
        const LCTYPE fromMonday = (day + 6) % 7;
        forms.dayNames[day] = localeInfo(LOCALE_SDAYNAME1 + fromMonday, forms.dayNames[day].c_str());
        forms.shortDayNames[day] = localeInfo(LOCALE_SABBREVDAYNAME1 + fromMonday, forms.shortDayNames[day].c_str());
    }
    forms.yearMonth = localeInfo(LOCALE_SYEARMONTH, forms.yearMonth.c_str());
    // The locale counts Monday as 0.
    const std::string firstDay = localeInfo(LOCALE_IFIRSTDAYOFWEEK, "0");
    // A text other than a single digit from 0 to 6 leaves the default. Sunday, "6", becomes (6 +
    // 1) % 7 = 0.
    if (firstDay.size() == 1 && firstDay[0] >= '0' && firstDay[0] <= '6')
        forms.firstDayOfWeek = (firstDay[0] - '0' + 1) % 7;
    return forms;
}
