#pragma once

#include <string>
#include <string_view>
#include <vector>

// A date or time picture written with the Windows picture letters (yyyy, M, dd, H, hh, mm, ss,
// tt, ...) and quoted literals, taken apart into its fields and the literal text between them.
// The one reading of a picture, for the texts written and read and for the pickers alike.
namespace datetimepicture {

// A Month of width 3 or more is the month's name, a Day of width 3 or more the weekday's.
enum class Field { Literal, Year, Month, Day, Hour24, Hour12, Minute, Second, Marker };

struct Part {
    Field field = Field::Literal;
    int width = 0;       // the number of letters of a field
    std::string literal; // the text of a literal, its quotes dropped ("''" is one quote)
};

// Neighbouring literals are joined into one part; a letter that is no field is literal text.
std::vector<Part> parse(std::string_view picture);

} // namespace datetimepicture
