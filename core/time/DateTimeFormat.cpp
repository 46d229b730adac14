/*
 * Writes moments as text by a date picture and a time picture, and reads such text back. The
 * constructor parses both pictures into lists of parts; `format` walks a list and appends text,
 * while `Reader` walks the same lists and moves one position through the input. The public readers
 * try this object's own forms, then the portable ones, and throw ConvertError when none fits.
 */
#include "core/time/DateTimeFormat.h"

#include "core/text/Ascii.h"
#include "core/time/Clock.h"
#include "core/text/ConvertError.h"
#include "core/text/Text.h"

#include <cmath>
#include <optional>
#include <span>

namespace {

std::string padded(int value, int width)
{
    // Pads but never cuts: 7 at width 2 gives "07", 12 at width 1 stays "12".
    std::string digits = std::to_string(value);
    if (static_cast<int>(digits.size()) < width)
        digits.insert(0, static_cast<std::size_t>(width) - digits.size(), '0');
    return digits;
}

// The first character of a UTF-8 text.
std::string_view firstCharacter(std::string_view text)
{
    // Bytes of the form 10xxxxxx continue a character, so 午 is taken with all its three bytes.
    std::size_t length = text.empty() ? 0 : 1;
    while (length < text.size() && (static_cast<unsigned char>(text[length]) & 0xC0) == 0x80)
        ++length;
    return text.substr(0, length);
}

// 0 for Sunday; 30 December 1899 was a Saturday.
int weekday(DateTime value)
{
    const auto days = static_cast<long long>(std::floor(value));
    // Day 0 gives 6, Saturday, and day 1 gives 0. The second +7 and %7 bring a negative remainder
    // back into range: day -8 gives -2, then 5, a Friday.
    return static_cast<int>(((days + 6) % 7 + 7) % 7);
}

// A two-digit year is taken within fifty years of this year.
int expandTwoDigitYear(int year)
{
    // Taken from `Clock`, so a replaced or corrected clock moves the range too.
    const int thisYear = datetime::decodeDate(Clock::now()).year;
    // In 2026, 75 becomes 2075, but 76 becomes 1976. In 2060, 05 first becomes 2005, more than
    // fifty years back, and so ends as 2105.
    int expanded = thisYear / 100 * 100 + year;
    if (expanded > thisYear + 49)
        expanded -= 100;
    if (expanded < thisYear - 50)
        expanded += 100;
    return expanded;
}

} // namespace

// Reads the fields of a picture from a text, moving along it; numbers may have blanks before them.
class DateTimeFormat::Reader {
public:
    // Keeps a reference to the format and a view of the text, so both must outlive the reader.
    Reader(const DateTimeFormat& readingFormat, std::string_view input) : format(readingFormat), text(input) {}

    // On success the position stands behind the date, so that `time` can go on from there. After a
    // failure it may stand anywhere, and a new reader is needed.
    std::optional<DateTime> date()
    {
        CivilDate date;
        int yearDigits = 0;
        for (const Part& part : pictureUpToLastNumber(format.datePicture)) {
            bool ok = true;
            switch (part.field) {
            case Field::Year: {
                // The start is taken behind the blanks, so that only digits are counted.
                const std::size_t start = skipBlanks();
                ok = readNumber(4, date.year);
                yearDigits = static_cast<int>(position - start);
                break;
            }
            case Field::Month: ok = part.width >= 3 ? readMonthName(date.month) : readNumber(2, date.month); break;
            case Field::Day: ok = part.width >= 3 ? readDayName() : readNumber(2, date.day); break;
            case Field::Literal: ok = readLiteral(part.literal); break;
            default: break;
            }
            if (!ok)
                return std::nullopt;
        }
        readTrailingLiterals(format.datePicture);
        if (format.fullYearsOnly && yearDigits != 4)
            return std::nullopt;
        // The digits written decide, not the value: "27" is expanded, while "0027" stays the year
        // 27.
        if (yearDigits <= 2)
            date.year = expandTwoDigitYear(date.year);
        // Each number was read on its own; only here is a date such as 2027/2/30 refused.
        if (!datetime::isValidDate(date))
            return std::nullopt;
        return datetime::encodeDate(date);
    }

    std::optional<DateTime> time()
    {
        TimeOfDay time;
        // A marker is taken before the numbers or, failing that, after them, wherever the picture
        // has it and even if it has none: "下午 3:05" and "3:05 PM" can both be read.
        std::optional<bool> afternoon = readMarker();
        for (const Part& part : pictureUpToLastNumber(format.timePicture)) {
            bool ok = true;
            switch (part.field) {
            case Field::Hour24:
            case Field::Hour12: ok = readNumber(2, time.hour); break;
            case Field::Minute: ok = readNumber(2, time.minute); break;
            case Field::Second: ok = readNumber(2, time.second); break;
            case Field::Literal: ok = readLiteral(part.literal); break;
            // A marker amid the picture reads nothing here, as it is looked for before and after
            // the loop.
            default: break;
            }
            if (!ok)
                return std::nullopt;
        }
        if (!afternoon)
            afternoon = readMarker();
        readTrailingLiterals(format.timePicture);
        if (afternoon) {
            // Beside a marker the hour must be one of a 12-hour clock. 12 counts as 0, so 12 AM
            // gives 0, 12 PM gives 12 and 3 PM gives 15.
            if (time.hour < 1 || time.hour > 12)
                return std::nullopt;
            time.hour = time.hour % 12 + (*afternoon ? 12 : 0);
        }
        if (!datetime::isValidTime(time))
            return std::nullopt;
        return datetime::encodeTime(time);
    }

    bool atEndAfterBlanks()
    {
        skipBlanks();
        return position == text.size();
    }

private:
    static bool isOptionalAtTheEnd(const Part& part)
    {
        return part.field == Field::Literal || part.field == Field::Marker || isDayName(part);
    }

    static bool isDayName(const Part& part) { return part.field == Field::Day && part.width >= 3; }

    // What follows the last number of a picture (a closing "日", a weekday's name) is optional
    // when reading. A marker in what stays is read where the reader looks for one, not in its place.
    static std::span<const Part> pictureUpToLastNumber(const std::vector<Part>& picture)
    {
        // For "yyyy'年'M'月'd'日'" the part read as required ends with the day's number. The span
        // points into the format's own list.
        std::size_t end = picture.size();
        while (end > 0 && isOptionalAtTheEnd(picture[end - 1]))
            --end;
        return std::span<const Part>(picture.data(), end);
    }

    void readTrailingLiterals(const std::vector<Part>& picture)
    {
        // Goes back over closing literals and weekday names only; a marker stops it, since `time`
        // reads markers itself.
        std::size_t first = picture.size();
        while (first > 0 && (picture[first - 1].field == Field::Literal || isDayName(picture[first - 1])))
            --first;
        for (std::size_t i = first; i < picture.size(); ++i) {
            // The first part that is missing ends the reading, and the blanks skipped in looking
            // for it are given back.
            const std::size_t before = position;
            if (!(isDayName(picture[i]) ? readDayName() : readLiteral(picture[i].literal))) {
                position = before;
                return;
            }
        }
    }

    // The longest of the names that stands here, letter case ignored; its index, or nothing.
    template <std::size_t count>
    std::optional<std::size_t> readName(const std::array<std::string, count>& names,
                                        const std::array<std::string, count>& shortNames)
    {
        skipBlanks();
        const std::string_view rest = text.substr(position);
        std::optional<std::size_t> found;
        std::size_t foundLength = 0;
        for (std::size_t i = 0; i < count; ++i) {
            for (const std::string_view name : {std::string_view(names[i]), std::string_view(shortNames[i])}) {
                // A short name may begin the full one: after "Jun" alone, the "e" of "June" would
                // be left over. An empty name is never longer than `foundLength` and so cannot
                // match.
                if (name.size() > foundLength && ascii::startsWithIgnoringCase(rest, name)) {
                    found = i;
                    foundLength = name.size();
                }
            }
        }
        position += foundLength;
        return found;
    }

    bool readMonthName(int& month)
    {
        // The index counts from 0, the month from 1; without a match `month` keeps its value.
        const auto index = readName(format.m_forms.monthNames, format.m_forms.shortMonthNames);
        if (index)
            month = static_cast<int>(*index) + 1;
        return index.has_value();
    }

    // The weekday follows from the date; its name is only passed over.
    bool readDayName() { return readName(format.m_forms.dayNames, format.m_forms.shortDayNames).has_value(); }

    std::size_t skipBlanks()
    {
        while (position < text.size() && ascii::isBlank(text[position]))
            ++position;
        return position;
    }

    bool readNumber(int maxDigits, int& value)
    {
        skipBlanks();
        const std::size_t start = position;
        value = 0;
        // The digit limit lets numbers stand without a separator: read as four, two and two
        // digits, "20270607" gives 2027, 6 and 7. It also keeps `value` far from overflow.
        while (position < text.size() && text[position] >= '0' && text[position] <= '9' &&
               static_cast<int>(position - start) < maxDigits) {
            value = value * 10 + (text[position] - '0');
            ++position;
        }
        return position > start;
    }

    bool readLiteral(const std::string& literal)
    {
        // Blanks in the picture need not be in the text: a literal of blanks alone becomes empty
        // and matches anywhere. On failure the blanks passed stay skipped, so a caller that reads
        // on must restore the position.
        const std::string wanted = text::trim(literal);
        skipBlanks();
        if (text.substr(position).starts_with(wanted)) {
            position += wanted.size();
            return true;
        }
        return false;
    }

    // True for an afternoon marker, false for a morning one, nothing when none stands here.
    std::optional<bool> readMarker()
    {
        const std::size_t before = position;
        skipBlanks();
        const std::string_view rest = text.substr(position);
        const std::string_view am = format.m_forms.amMarker;
        const std::string_view pm = format.m_forms.pmMarker;
        using Marker = std::pair<std::string_view, bool>;
        // Whole markers come before their first characters, or "PM" could be taken as "P" with the
        // "M" left over. The English ones are accepted under any forms.
        for (const auto& [marker, afternoon] :
             {Marker{am, false}, Marker{pm, true}, Marker{format.shortMarker(am), false},
              Marker{format.shortMarker(pm), true}, Marker{"AM", false}, Marker{"PM", true}}) {
            // An empty marker would match any text and turn every time into a morning one.
            if (!marker.empty() && ascii::startsWithIgnoringCase(rest, marker)) {
                position += marker.size();
                return afternoon;
            }
        }
        // Not finding a marker is no failure, so the reader goes on from where it stood.
        position = before;
        return std::nullopt;
    }

    const DateTimeFormat& format;
    std::string_view text;
    std::size_t position = 0;
};

DateTimeFormat::DateTimeFormat(const DateTimeForms& forms)
    : m_forms(forms),
      datePicture(datetimepicture::parse(forms.shortDate)),
      timePicture(datetimepicture::parse(forms.longTime))
{}

// The user's forms are fetched at the first call and kept, so later changes to them are not seen.
const DateTimeFormat& DateTimeFormat::user()
{
    static const DateTimeFormat format(userForms());
    return format;
}

// Both halves of the moment are decoded once, so one picture may mix date and time fields.
std::string DateTimeFormat::format(const std::vector<Part>& picture, DateTime value) const
{
    const CivilDate date = datetime::decodeDate(value);
    const TimeOfDay time = datetime::decodeTime(value);
    std::string result;
    for (const Part& part : picture) {
        switch (part.field) {
        case Field::Literal: result += part.literal; break;
        // For 2007, width 1 gives "7", width 2 "07" and anything wider "2007"; the year 33 is then
        // written "0033".
        case Field::Year: result += part.width <= 2 ? padded(date.year % 100, part.width) : padded(date.year, 4); break;
        case Field::Month: result += monthText(date.month, part.width); break;
        case Field::Day:
            result += part.width >= 3 ? dayName(weekday(value), part.width) : padded(date.day, part.width);
            break;
        case Field::Hour24: result += padded(time.hour, part.width); break;
        // Midnight and noon are both written 12, and 13 becomes 1.
        case Field::Hour12: result += padded(time.hour % 12 == 0 ? 12 : time.hour % 12, part.width); break;
        case Field::Minute: result += padded(time.minute, part.width); break;
        case Field::Second: result += padded(time.second, part.width); break;
        case Field::Marker: {
            // Noon itself takes the afternoon marker, in line with how `time` reads 12 PM.
            const std::string& marker = time.hour < 12 ? m_forms.amMarker : m_forms.pmMarker;
            result += part.width == 1 ? shortMarker(marker) : marker;
            break;
        }
        }
    }
    return result;
}

// `month` must be 1 to 12 for the names, which are stored from index 0.
std::string DateTimeFormat::monthText(int month, int width) const
{
    if (width >= 4)
        return m_forms.monthNames[static_cast<std::size_t>(month - 1)];
    if (width == 3)
        return m_forms.shortMonthNames[static_cast<std::size_t>(month - 1)];
    return padded(month, width);
}

std::string DateTimeFormat::dayName(int weekday, int width) const
{
    // `weekday` counts from Sunday as 0, so both lists of names must begin with Sunday.
    const auto& names = width >= 4 ? m_forms.dayNames : m_forms.shortDayNames;
    return names[static_cast<std::size_t>(weekday)];
}

// The marker's first character, as Windows writes "t"; the whole marker where both markers begin
// alike (午前 and 午後), so that the text still tells them apart.
std::string_view DateTimeFormat::shortMarker(std::string_view marker) const
{
    // The result is a view into `marker`, so the string behind it must outlive the result.
    return firstCharacter(m_forms.amMarker) == firstCharacter(m_forms.pmMarker) ? marker : firstCharacter(marker);
}

std::string DateTimeFormat::formatDate(DateTime value) const
{
    return format(datePicture, value);
}

std::string DateTimeFormat::formatTime(DateTime value) const
{
    return format(timePicture, value);
}

// What a teacher writes by hand is taken too: the Chinese date, and a time without its seconds.
const std::vector<DateTimeFormat>& DateTimeFormat::portableFormats()
{
    // Built once, at the first call: two time forms with four date forms each, in the order they
    // are tried.
    static const std::vector<DateTimeFormat> formats = [] {
        std::vector<DateTimeFormat> portable;
        // With seconds first: "9:00:30" read without them would lose them.
        for (const char* longTime : {"H:mm:ss", "H:mm"}) {
            for (const char* shortDate : {"yyyy/M/d", "yyyy-M-d", "yyyy.M.d", "yyyy'年'M'月'd'日'"}) {
                DateTimeForms forms;
                forms.shortDate = shortDate;
                forms.longTime = longTime;
                DateTimeFormat format(forms);
                // "6/7/27" must not pass for 2006: only a year of four digits tells this form apart.
                format.fullYearsOnly = true;
                portable.push_back(std::move(format));
            }
        }
        return portable;
    }();
    return formats;
}

// The user's forms first, so that a text they read keeps their reading.
std::optional<DateTime> DateTimeFormat::readInAnyForm(std::string_view value, Reading reading) const
{
    // `reading` is one of the three readers below, run on this format and then on each portable
    // one; the first result wins. "9:00" fails a picture with seconds but is read by "H:mm".
    if (const auto result = (this->*reading)(value))
        return result;
    for (const DateTimeFormat& portable : portableFormats()) {
        if (const auto result = (portable.*reading)(value))
            return result;
    }
    return std::nullopt;
}

std::optional<DateTime> DateTimeFormat::dateTimeIn(std::string_view value) const
{
    // A date alone means its midnight. A date followed by something that is no time is refused as
    // a whole, not cut down to the date.
    Reader reader(*this, value);
    if (const auto date = reader.date()) {
        if (reader.atEndAfterBlanks())
            return date;
        // The date is a whole number and the time a fraction below 1, so their sum is the moment.
        // Text behind the time is not checked here, unlike in `timeIn`, which is why forms with
        // seconds must be tried first.
        if (const auto time = reader.time())
            return *date + *time;
        return std::nullopt;
    }
    // The failed attempt may have moved the first reader, so a new one starts over. A time alone
    // falls on day 0, 30 December 1899.
    return Reader(*this, value).time();
}

std::optional<DateTime> DateTimeFormat::dateIn(std::string_view value) const
{
    Reader reader(*this, value);
    const auto date = reader.date();
    // The end is asked for only after a date was found; "2027/6/7 9:00" is refused here, though
    // `dateTimeIn` takes it.
    return date && reader.atEndAfterBlanks() ? date : std::nullopt;
}

std::optional<DateTime> DateTimeFormat::timeIn(std::string_view value) const
{
    Reader reader(*this, value);
    // The result is only the fraction of a day, 0.25 for "6:00:00", for the caller to add to a
    // day.
    const auto time = reader.time();
    return time && reader.atEndAfterBlanks() ? time : std::nullopt;
}

DateTime DateTimeFormat::readDateTime(std::string_view value) const
{
    // Throws only after the portable forms have failed too, and the message quotes the text as it
    // was given.
    if (const auto moment = readInAnyForm(value, &DateTimeFormat::dateTimeIn))
        return *moment;
    throw ConvertError(text::format("'%s' is not a valid date and time", value));
}

DateTime DateTimeFormat::readDate(std::string_view value) const
{
    // Gives a whole number of days, since `dateIn` leaves no time in the result.
    if (const auto date = readInAnyForm(value, &DateTimeFormat::dateIn))
        return *date;
    throw ConvertError(text::format("'%s' is not a valid date", value));
}

DateTime DateTimeFormat::readTime(std::string_view value) const
{
    if (const auto time = readInAnyForm(value, &DateTimeFormat::timeIn))
        return *time;
    throw ConvertError(text::format("'%s' is not a valid time", value));
}
