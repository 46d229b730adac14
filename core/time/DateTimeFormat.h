#pragma once

#include "core/time/DateTime.h"
#include "core/time/DateTimePicture.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The user's short date form and long time form, written with the Windows picture letters
// (yyyy, yy, y, M, MM, MMM, MMMM, d, dd, ddd, dddd, H, HH, h, hh, m, mm, s, ss, t, tt) and quoted
// literals, with the locale's markers and names. Day names are from Sunday on.
struct DateTimeForms {
    std::string shortDate = "yyyy/M/d";
    std::string longTime = "H:mm:ss";
    std::string amMarker = "上午";
    std::string pmMarker = "下午";
    std::array<std::string, 12> monthNames = {"一月", "二月", "三月", "四月", "五月",   "六月",
                                              "七月", "八月", "九月", "十月", "十一月", "十二月"};
    std::array<std::string, 12> shortMonthNames = {"1月", "2月", "3月", "4月",  "5月",  "6月",
                                                   "7月", "8月", "9月", "10月", "11月", "12月"};
    std::array<std::string, 7> dayNames = {"星期日", "星期一", "星期二", "星期三", "星期四", "星期五", "星期六"};
    std::array<std::string, 7> shortDayNames = {"周日", "周一", "周二", "周三", "周四", "周五", "周六"};
    // A calendar's heading, and the day its weeks begin with (0 for Sunday, as dayNames).
    std::string yearMonth = "yyyy'年'M'月'";
    int firstDayOfWeek = 1;
};

class DateTimeFormat {
public:
    explicit DateTimeFormat(const DateTimeForms& forms);

    // On Windows the forms of the user's locale; elsewhere the Simplified Chinese defaults, so that
    // a settings file written on a Chinese Windows reads the same everywhere.
    static const DateTimeFormat& user();

    const DateTimeForms& forms() const { return m_forms; }

    std::string formatDate(DateTime value) const;
    std::string formatTime(DateTime value) const;

    // A date, then blanks and a time; a date and blanks alone (00:00:00); or a time alone
    // (on 30 December 1899). Anything after a complete time is ignored. Texts the user's forms do
    // not read are also read as a date with a four-digit year first (year, month, day between
    // "/", "-" or ".", or as 2027年6月7日) and a 24-hour time, with or without its seconds: the
    // forms a settings file prepared elsewhere, or by hand, holds.
    DateTime readDateTime(std::string_view value) const;
    DateTime readDate(std::string_view value) const;
    DateTime readTime(std::string_view value) const;

private:
    using Field = datetimepicture::Field;
    using Part = datetimepicture::Part;
    class Reader;
    using Reading = std::optional<DateTime> (DateTimeFormat::*)(std::string_view) const;

    static const std::vector<DateTimeFormat>& portableFormats();
    // The user's forms: this system's part (DateTimeFormat_unix.cpp, DateTimeFormat_win.cpp).
    static DateTimeForms userForms();
    std::optional<DateTime> readInAnyForm(std::string_view value, Reading reading) const;
    std::optional<DateTime> dateTimeIn(std::string_view value) const;
    std::optional<DateTime> dateIn(std::string_view value) const;
    std::optional<DateTime> timeIn(std::string_view value) const;
    std::string format(const std::vector<Part>& picture, DateTime value) const;
    std::string monthText(int month, int width) const;
    std::string dayName(int weekday, int width) const;
    std::string_view shortMarker(std::string_view marker) const;

    DateTimeForms m_forms;
    std::vector<Part> datePicture;
    std::vector<Part> timePicture;
    bool fullYearsOnly = false;
};
