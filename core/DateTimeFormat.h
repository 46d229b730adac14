#pragma once

#include "core/DateTime.h"

#include <string>
#include <string_view>
#include <vector>

// The user's short date form and long time form, written with the Windows picture letters
// (yyyy, yy, M, MM, d, dd, H, HH, h, hh, m, mm, s, ss, tt) and quoted literals.
struct DateTimeForms {
    std::string shortDate = "yyyy/M/d";
    std::string longTime = "H:mm:ss";
    std::string amMarker = "上午";
    std::string pmMarker = "下午";
};

class DateTimeFormat {
public:
    explicit DateTimeFormat(const DateTimeForms& forms);

    // On Windows the forms of the user's locale; elsewhere the Simplified Chinese defaults, so that
    // a settings file written on a Chinese Windows reads the same everywhere.
    static const DateTimeFormat& user();

    const DateTimeForms& forms() const { return pictures; }

    std::string formatDate(DateTime value) const;
    std::string formatTime(DateTime value) const;

    // A date, then blanks and a time; a date and blanks alone (00:00:00); or a time alone
    // (on 30 December 1899). Anything after a complete time is ignored.
    DateTime readDateTime(std::string_view text) const;
    DateTime readDate(std::string_view text) const;
    DateTime readTime(std::string_view text) const;

private:
    enum class Field { Literal, Year, Month, Day, Hour24, Hour12, Minute, Second, Marker };
    struct Token {
        Field field = Field::Literal;
        int width = 0;
        std::string literal;
    };
    class Reader;

    static std::vector<Token> parsePicture(std::string_view picture);

    std::string format(const std::vector<Token>& picture, DateTime value) const;

    DateTimeForms pictures;
    std::vector<Token> datePicture;
    std::vector<Token> timePicture;
};
