#pragma once

#include "core/time/DateTime.h"

#include <cstdint>
#include <string>
#include <string_view>

// The countdown's arithmetic: from the stored end date and end time and the clock to the whole
// seconds left, their text in days, hours, minutes and seconds, and the end decision.
namespace countdown {

struct Fields {
    std::int32_t days = 0;
    std::int32_t hours = 0;
    std::int32_t minutes = 0;
    std::int32_t seconds = 0;
};

// The end date and the end time joined by one blank and read as one date and time.
// Throws ConvertError "'<joined>' is not a valid date and time".
DateTime endMoment(std::string_view endDate, std::string_view endTime);

// Whole seconds between the two moments, whichever comes first, truncated toward zero.
std::int64_t distanceInSeconds(DateTime end, DateTime now);

// The count carried on as 32 bits through its decimal text.
// Throws ConvertError "'<count>' is not a valid integer value" for 2,147,483,648 or more.
std::int32_t narrow(std::int64_t count);

// The count a tick at `now` carries for these end texts; throws as endMoment and narrow do.
std::int32_t remainingSeconds(std::string_view endDate, std::string_view endTime, DateTime now);

Fields split(std::int32_t seconds);

// A number of at least two digits: 7 reads "07", 100 reads "100".
std::string fieldText(std::int32_t number);

// For example "01天02小时03分04秒".
std::string countdownText(std::int32_t seconds);

// What the countdown's place shows while the end moment cannot be counted: the text's own form.
inline constexpr char placeholderText[] = "--天--小时--分--秒";

// The last day whose every moment lies near enough to `now` to be counted down to.
CivilDate lastCountableDate(DateTime now);

// Ended at zero seconds left; otherwise once the clock has passed the end moment.
bool hasEnded(std::int32_t seconds, DateTime end);

} // namespace countdown
