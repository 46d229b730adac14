// Any text either reads as a date and time or fails with the conversion error, in several forms;
// a date or time that reads is written again in a text that reads the same.
#include "core/ConvertError.h"
#include "core/DateTimeFormat.h"

#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

struct Form {
    DateTimeFormat format;
    bool fullYear; // a two-digit year cannot carry every year through its text
};

const Form forms[] = {
    {DateTimeFormat(DateTimeForms{}), true},
    {DateTimeFormat(DateTimeForms{"M/d/yyyy", "h:mm:ss tt", "AM", "PM"}), true},
    {DateTimeFormat(DateTimeForms{"dd.MM.yy", "HH:mm:ss", "", ""}), false},
    {DateTimeFormat(DateTimeForms{"yyyy'年'M'月'd'日'", "tt h'时'mm'分'ss'秒'", "上午", "下午"}), true},
};

void check(bool condition)
{
    if (!condition)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 1)
        return 0;
    const auto& [format, fullYear] = forms[data[0] % std::size(forms)];
    const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
    try {
        format.readDateTime(text);
    } catch (const ConvertError&) {}
    try {
        const DateTime date = format.readDate(text);
        check(!fullYear || format.readDate(format.formatDate(date)) == date);
    } catch (const ConvertError&) {}
    try {
        const DateTime time = format.readTime(text);
        check(format.readTime(format.formatTime(time)) == time);
    } catch (const ConvertError&) {}
    return 0;
}
