/*
 * Checks how dates and times are written by a locale's pictures and read back from text. A
 * DateTimeFormat is built from DateTimeForms. The tests write values through it, read them again,
 * and offer it texts in other machines' forms or with mistakes. Reading tries the format's own
 * picture first and then common year-first forms, and a text that fits none raises a ConvertError
 * naming the kind of value wanted. A date read alone is at midnight, and a time read alone falls
 * on 1899-12-30, day zero of the count.
 */
#include "core/text/ConvertError.h"
#include "core/time/DateTimeFormat.h"
#include "support/TestClock.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>

namespace {

const DateTimeFormat chinese{DateTimeForms{}};
const DateTimeFormat english{DateTimeForms{"M/d/yyyy", "h:mm:ss tt", "AM", "PM"}};
// The markers are empty because HH counts 24 hours, and yy keeps just the last two digits of the
// year.
const DateTimeFormat german{DateTimeForms{"dd.MM.yy", "HH:mm:ss", "", ""}};
// Text between apostrophes is copied as it stands and is not taken for picture letters.
const DateTimeFormat literal{DateTimeForms{"yyyy'年'M'月'd'日'", "H'时'mm'分'ss'秒'", "上午", "下午"}};

TEST(DateTimeFormat, WritesTheChineseDefaultForms)
{
    const DateTime value = moment(2027, 6, 7, 9, 0, 0);
    EXPECT_EQ(chinese.formatDate(value), "2027/6/7");
    EXPECT_EQ(chinese.formatTime(value), "9:00:00");
    // With H midnight is hour 0, whereas the 12-hour h of the English form writes it as 12.
    EXPECT_EQ(chinese.formatTime(moment(2017, 7, 18)), "0:00:00");
    EXPECT_EQ(chinese.formatTime(moment(2017, 7, 18, 19, 46, 4)), "19:46:04");
}

TEST(DateTimeFormat, WritesOtherPictures)
{
    const DateTime value = moment(2027, 6, 7, 21, 5, 3);
    EXPECT_EQ(english.formatDate(value), "6/7/2027");
    EXPECT_EQ(english.formatTime(value), "9:05:03 PM");
    EXPECT_EQ(english.formatTime(moment(2027, 6, 7, 0, 5, 3)), "12:05:03 AM");
    EXPECT_EQ(german.formatDate(value), "07.06.27");
    EXPECT_EQ(literal.formatDate(value), "2027年6月7日");
    EXPECT_EQ(literal.formatTime(value), "21时05分03秒");
}

struct ReadCase {
    const char* text;
    // Empty when the text must be refused.
    std::optional<DateTime> value;
};

void PrintTo(const ReadCase& c, std::ostream* out)
{
    *out << c.text;
}

class ChineseDateAndTime : public testing::TestWithParam<ReadCase> {};

TEST_P(ChineseDateAndTime, ReadsTheJoinedText)
{
    const auto& [text, value] = GetParam();
    if (value) {
        EXPECT_EQ(chinese.readDateTime(text), *value) << text;
        return;
    }
    // Reached only by cases without a value; the message must speak of a date and time, unlike
    // those of the single readers.
    try {
        chinese.readDateTime(text);
        ADD_FAILURE() << "accepted '" << text << "'";
    } catch (const ConvertError& error) {
        EXPECT_EQ(std::string(error.what()), "'" + std::string(text) + "' is not a valid date and time");
    }
}

// A missing time means midnight, a missing date means day zero, and missing seconds are zero.
// Whatever follows a complete time is dropped, so .750 does not reach the value, but a word in
// place of the time is refused. Numbers outside the calendar or the clock are refused and not
// carried over: 24:00:00 does not become the next day.
INSTANTIATE_TEST_SUITE_P(
    Forms, ChineseDateAndTime,
    testing::Values(ReadCase{"2027/6/7 9:00:00", moment(2027, 6, 7, 9)},
                    ReadCase{"2017/7/18 0:00:00", moment(2017, 7, 18)},
                    ReadCase{"2027/06/07 09:00:00", moment(2027, 6, 7, 9)},
                    ReadCase{"2027/6/7 23:59:59", moment(2027, 6, 7, 23, 59, 59)},
                    ReadCase{"2027/6/7 ", moment(2027, 6, 7)}, ReadCase{"2027/6/7   ", moment(2027, 6, 7)},
                    ReadCase{" 9:00:00", moment(1899, 12, 30, 9)}, ReadCase{"9:00:00", moment(1899, 12, 30, 9)},
                    ReadCase{"2027/6/7 9:00:00 and more", moment(2027, 6, 7, 9)},
                    ReadCase{"2027/6/7 9:00:00.750", moment(2027, 6, 7, 9)},
                    ReadCase{"2024/2/29 12:00:00", moment(2024, 2, 29, 12)}, ReadCase{" ", std::nullopt},
                    ReadCase{"", std::nullopt}, ReadCase{"shijian_1end shijian_2end", std::nullopt},
                    ReadCase{"2027/6/7 shijian_2end", std::nullopt}, ReadCase{"2023/2/29 9:00:00", std::nullopt},
                    ReadCase{"2027/13/1 9:00:00", std::nullopt}, ReadCase{"2027/6/7 24:00:00", std::nullopt},
                    ReadCase{"2027/6/7 9:60:00", std::nullopt}, ReadCase{"2027/6/7 9:00", moment(2027, 6, 7, 9)},
                    ReadCase{"2027年6月7日 9:30", moment(2027, 6, 7, 9, 30)}, ReadCase{"2027/6/7 9:60", std::nullopt},
                    ReadCase{"2027年13月7日", std::nullopt}, ReadCase{"27年6月7日", std::nullopt},
                    ReadCase{"2027-6-7 9:00:00", moment(2027, 6, 7, 9)}, ReadCase{"10000/1/1 0:00:00", std::nullopt}));

// The German picture writes 2031 as 31, so its round trip also relies on the two-digit year being
// placed in the right century.
TEST(DateTimeFormat, ReadsWhatItWritesInEveryPicture)
{
    const DateTime value = moment(2031, 12, 24, 13, 7, 9);
    for (const DateTimeFormat* format : {&chinese, &english, &german, &literal}) {
        const std::string joined = format->formatDate(value) + " " + format->formatTime(value);
        EXPECT_EQ(format->readDateTime(joined), value) << joined;
        EXPECT_EQ(format->readDate(format->formatDate(value)), moment(2031, 12, 24)) << joined;
        // The date part is gone from the text, so the result is the same time on day zero.
        EXPECT_EQ(format->readTime(format->formatTime(value)), moment(1899, 12, 30, 13, 7, 9)) << joined;
    }
}

DateTimeForms englishNames(std::string shortDate, std::string longTime)
{
    DateTimeForms forms{std::move(shortDate), std::move(longTime), "AM", "PM"};
    forms.monthNames = {"January", "February", "March",     "April",   "May",      "June",
                        "July",    "August",   "September", "October", "November", "December"};
    forms.shortMonthNames = {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    // The week starts with Sunday, so the index of a name is the number of days since Sunday.
    forms.dayNames = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};
    forms.shortDayNames = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    return forms;
}

// Sets just the pictures and markers; the month and day names stay as DateTimeForms has them by
// default, and the picture cases below rely on these being Chinese.
DateTimeForms chineseForms(std::string shortDate, std::string longTime, std::string am = "上午",
                           std::string pm = "下午")
{
    DateTimeForms forms;
    forms.shortDate = std::move(shortDate);
    forms.longTime = std::move(longTime);
    forms.amMarker = std::move(am);
    forms.pmMarker = std::move(pm);
    return forms;
}

// A settings file prepared on another machine holds a four-digit year first and a 24-hour time;
// each user's own forms read it, and still read their own texts their own way.
TEST(DateTimeFormat, ReadsTheFormsOfOtherMachines)
{
    const DateTimeFormat dashes{chineseForms("yyyy-MM-dd", "HH:mm:ss")};
    const DateTimeFormat germanFullYear{DateTimeForms{"dd.MM.yyyy", "HH:mm:ss", "", ""}};
    const DateTimeFormat dottedTime{DateTimeForms{"d.M.yyyy", "H.mm.ss", "", ""}};
    const DateTime june7 = moment(2027, 6, 7, 9);
    // The formats differ in order, separators and hour style, so a text that all of them read
    // alike cannot depend on the user's own picture.
    for (const DateTimeFormat* format : {&chinese, &english, &german, &dashes, &germanFullYear, &dottedTime}) {
        const std::string picture = format->forms().shortDate;
        for (const char* text : {"2027/6/7 9:00:00", "2027-06-07 09:00:00", "2027.6.7 9:00:00", " 2027/6/07  9:00:00"})
            EXPECT_EQ(format->readDateTime(text), june7) << picture << ": " << text;
        EXPECT_EQ(format->readDateTime("2027-6-7"), moment(2027, 6, 7)) << picture;
        EXPECT_EQ(format->readDate("2027/6/7"), moment(2027, 6, 7)) << picture;
        EXPECT_EQ(format->readTime("9:00:00"), moment(1899, 12, 30, 9)) << picture;
        EXPECT_EQ(format->readTime("21:05:03"), moment(1899, 12, 30, 21, 5, 3)) << picture;
        EXPECT_EQ(format->readDateTime("2027/6/7 9:00"), june7) << picture;
        EXPECT_EQ(format->readDate("2027年6月7日"), moment(2027, 6, 7)) << picture;
        EXPECT_EQ(format->readDate("2027.6.7"), moment(2027, 6, 7)) << picture;
        EXPECT_EQ(format->readTime("9:00"), moment(1899, 12, 30, 9)) << picture;
        // A date reader takes a date alone and does not quietly drop the time after it.
        EXPECT_THROW(format->readDate("2027/6/7 9:00:00"), ConvertError) << picture;
    }
    // The user's own reading comes first.
    EXPECT_EQ(english.readDateTime("6/7/2027 9:00:00"), june7);
    // Day first by the German picture: 7 June, not 6 July.
    EXPECT_EQ(german.readDate("07.06.27"), moment(2027, 6, 7));
    EXPECT_EQ(dottedTime.readTime("9.00.00"), moment(1899, 12, 30, 9));
    // Only a four-digit year tells the other machines' form apart.
    EXPECT_THROW(germanFullYear.readDateTime("27/6/7 9:00:00"), ConvertError);
    EXPECT_THROW(germanFullYear.readDate("6/7/27"), ConvertError);
    // Month 13 is refused outright; the numbers are not swapped to make it 13 July.
    EXPECT_THROW(dashes.readDate("2027/13/7"), ConvertError);
}

struct PictureCase {
    const char* name;
    DateTimeForms forms;
    const char* written; // 7 June 2027, 21:05:03
};

void PrintTo(const PictureCase& c, std::ostream* out)
{
    *out << c.name;
}

class Pictures : public testing::TestWithParam<PictureCase> {};

// A user may set any picture in the system's settings: what is written is read back, whatever it is.
TEST_P(Pictures, ReadWhatTheyWrite)
{
    const DateTimeFormat format(GetParam().forms);
    const DateTime june = moment(2027, 6, 7, 21, 5, 3);
    EXPECT_EQ(format.formatDate(june) + " " + format.formatTime(june), GetParam().written);
    // The day is twice the month, at most 24, so it exists in each month and differs from the
    // month, and a swap of the two would show. Month 12 gives day 24, minute 12 and second 47.
    for (int month = 1; month <= 12; ++month) {
        // These hours surround midnight and noon, where 12-hour forms are easiest to get wrong: 0
        // and 12 are both written as 12 and differ only in the marker.
        for (const int hour : {0, 9, 11, 12, 13, 23}) {
            const DateTime value = moment(2027, month, month * 2, hour, month, 59 - month);
            const std::string date = format.formatDate(value);
            const std::string time = format.formatTime(value);
            EXPECT_EQ(format.readDateTime(date + " " + time), value) << date << " " << time;
            EXPECT_EQ(format.readDate(date), moment(2027, month, month * 2)) << date;
            // Compared as decoded times, because the fraction of a day number in the 46000s is
            // stored with fewer bits than the same fraction near zero, and the two doubles need
            // not be equal.
            EXPECT_EQ(datetime::decodeTime(format.readTime(time)), datetime::decodeTime(value)) << time;
        }
    }
}

// A single t writes the first character of the marker, 下 or P. Where both markers begin alike, as
// 午前 and 午後 do, that character could not be read back, so the whole marker is expected. The names
// of days are written and must be passed over again when reading.
INSTANTIATE_TEST_SUITE_P(
    Windows, Pictures,
    testing::Values(
        PictureCase{"ChineseDefault", chineseForms("yyyy/M/d", "H:mm:ss"), "2027/6/7 21:05:03"},
        PictureCase{"ChineseMonthNames", chineseForms("yyyy'年'MMMMd'日'", "tt h:mm:ss"), "2027年六月7日 下午 9:05:03"},
        PictureCase{"ChineseShortMonthAndDay", chineseForms("yyyy MMM d ddd", "tth:mm:ss"),
                    "2027 6月 7 周一 下午9:05:03"},
        PictureCase{"ChineseDayFirst", chineseForms("dddd yyyy/M/d", "t h:mm:ss"), "星期一 2027/6/7 下 9:05:03"},
        PictureCase{"MarkersAlikeAtFirst", chineseForms("yy/MM/dd", "t h:mm:ss", "午前", "午後"),
                    "27/06/07 午後 9:05:03"},
        PictureCase{"OneDigitYear", chineseForms("d.M.y", "HH:mm:ss"), "7.6.27 21:05:03"},
        PictureCase{"EnglishShort", englishNames("M/d/yyyy", "h:mm:ss tt"), "6/7/2027 9:05:03 PM"},
        PictureCase{"EnglishNames", englishNames("dddd, MMMM d, yyyy", "h:mm:ss t"), "Monday, June 7, 2027 9:05:03 P"},
        PictureCase{"EnglishShortNames", englishNames("ddd dd-MMM-yyyy", "hh:mm:ss tt"),
                    "Mon 07-Jun-2027 09:05:03 PM"}),
    [](const auto& test) { return std::string(test.param.name); });

// The user's own forms, on Windows from the locale (Wine's zh-CN in the tests).
TEST(DateTimeFormat, UserFormsReadWhatTheyWrite)
{
    const DateTimeFormat& format = DateTimeFormat::user();
    // Day 30 cannot be taken for a month, and an afternoon hour shows whether a 12-hour form keeps
    // its marker.
    const DateTime value = moment(2027, 11, 30, 15, 4, 5);
    const std::string joined = format.formatDate(value) + " " + format.formatTime(value);
    EXPECT_EQ(format.readDateTime(joined), value) << joined;
}

TEST(DateTimeFormat, TwoDigitYearsFallWithinFiftyYearsOfToday)
{
    // Pins today's date, since the century chosen for a two-digit year depends on it. From 2026,
    // 75 lies 49 years ahead and stays in this century, while 76 would lie 50 ahead and becomes
    // 1976.
    TestClock clock(moment(2026, 12, 15));
    EXPECT_EQ(german.readDate("07.06.27"), moment(2027, 6, 7));
    EXPECT_EQ(german.readDate("07.06.75"), moment(2075, 6, 7));
    EXPECT_EQ(german.readDate("07.06.76"), moment(1976, 6, 7));
}

TEST(DateTimeFormat, TwelveHourMarkers)
{
    // Twelve AM is hour 0 and twelve PM stays 12. The marker is matched without regard to case,
    // and without a marker the hour is read on the 24-hour clock, so 13 passes alone but
    // contradicts PM.
    EXPECT_EQ(english.readTime("12:00:00 AM"), moment(1899, 12, 30, 0));
    EXPECT_EQ(english.readTime("12:30:00 pm"), moment(1899, 12, 30, 12, 30));
    EXPECT_EQ(english.readTime("13:00:00"), moment(1899, 12, 30, 13));
    EXPECT_THROW(english.readTime("13:00:00 PM"), ConvertError);
}

// Unlike the joined reader, readDate and readTime each name the single kind they expected, and the
// text is quoted even when it is empty.
TEST(DateTimeFormat, SingleReadersNameTheirOwnErrors)
{
    struct Case {
        std::function<void()> read;
        const char* message;
    };
    const Case cases[] = {
        {[] { chinese.readDate("shijian_1end"); }, "'shijian_1end' is not a valid date"},
        {[] { chinese.readDate("2027/6/7 9:00:00"); }, "'2027/6/7 9:00:00' is not a valid date"},
        {[] { chinese.readDate(""); }, "'' is not a valid date"},
        {[] { chinese.readTime("shijian_2end"); }, "'shijian_2end' is not a valid time"},
        {[] { chinese.readTime("25:00:00"); }, "'25:00:00' is not a valid time"},
    };
    for (const Case& c : cases) {
        try {
            c.read();
            ADD_FAILURE() << "no error for " << c.message;
        } catch (const ConvertError& error) {
            EXPECT_STREQ(error.what(), c.message);
        }
    }
    EXPECT_EQ(chinese.readDate(" 2027/6/7 "), moment(2027, 6, 7));
    // Midnight on day zero is exactly 0, so comparing doubles is sound here.
    EXPECT_EQ(chinese.readTime("0:00:00"), 0.0);
}

} // namespace
