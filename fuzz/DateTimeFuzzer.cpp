// Any text either reads as a date and time or fails with the conversion error, in several forms;
// a date or time that reads is written again in a text that reads the same.
#include "core/text/ConvertError.h"
#include "core/time/DateTimeFormat.h"

#include <cstdint>
#include <cstdlib>
#include <optional>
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

template <typename Reading>
std::optional<DateTime> readOrNothing(Reading reading)
{
    try {
        return reading();
    } catch (const ConvertError&) {
        return std::nullopt;
    }
}

} // namespace

// The first byte picks the form and the reading, so that each run reads once: a text that does
// not read costs an exception, the dearest step of a run under the sanitizers. A text written
// again must read, so its reading is left to throw.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 1)
        return 0;
    const Form& form = forms[data[0] % std::size(forms)];
    const DateTimeFormat& format = form.format;
    const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
    switch (data[0] / std::size(forms) % 3) {
    case 0: readOrNothing([&] { return format.readDateTime(text); }); break;
    case 1:
        if (const auto date = readOrNothing([&] { return format.readDate(text); }))
            check(!form.fullYear || format.readDate(format.formatDate(*date)) == *date);
        break;
    default:
        if (const auto time = readOrNothing([&] { return format.readTime(text); }))
            check(format.readTime(format.formatTime(*time)) == *time);
        break;
    }
    return 0;
}
