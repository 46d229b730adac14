/*
 * Splits a picture from left to right into fields and literal text. Each pass of the loop takes
 * either one quoted stretch or one run of the same letter, and the run's length becomes the
 * field's width, so "H:mm" gives Hour24 of width 1, the literal ":" and Minute of width 2.
 */
#include "core/time/DateTimePicture.h"

namespace datetimepicture {

namespace {

Field fieldOf(char letter)
{
    switch (letter) {
    case 'y': return Field::Year;
    case 'M': return Field::Month;
    case 'd': return Field::Day;
    case 'H': return Field::Hour24;
    case 'h': return Field::Hour12;
    case 'm': return Field::Minute;
    case 's': return Field::Second;
    case 't': return Field::Marker;
    default: return Field::Literal;
    }
}

} // namespace

std::vector<Part> parse(std::string_view picture)
{
    std::vector<Part> parts;
    auto addLiteral = [&parts](std::string_view literal) {
        if (parts.empty() || parts.back().field != Field::Literal)
            parts.push_back(Part{});
        parts.back().literal += literal;
    };
    for (std::size_t i = 0; i < picture.size();) {
        const char letter = picture[i];
        if (letter == '\'') {
            const std::size_t close = picture.find('\'', i + 1);
            // An unclosed quote takes the rest of the picture; end + 1 then lies past its size,
            // which ends the loop.
            const std::size_t end = close == std::string_view::npos ? picture.size() : close;
            addLiteral(end == i + 1 ? std::string_view("'") : picture.substr(i + 1, end - i - 1));
            i = end + 1;
            continue;
        }
        std::size_t run = i;
        while (run < picture.size() && picture[run] == letter)
            ++run;
        const int width = static_cast<int>(run - i);
        const Field field = fieldOf(letter);
        if (field == Field::Literal)
            addLiteral(picture.substr(i, static_cast<std::size_t>(width)));
        else
            parts.push_back(Part{field, width, {}});
        i = run;
    }
    return parts;
}

} // namespace datetimepicture
