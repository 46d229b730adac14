#include "core/countdown/Countdown.h"

#include "core/time/Clock.h"
#include "core/time/DateTimeFormat.h"
#include "core/text/IntegerText.h"

#include <cmath>

namespace countdown {

DateTime endMoment(std::string_view endDate, std::string_view endTime)
{
    std::string joined(endDate);
    joined += ' ';
    joined += endTime;
    return DateTimeFormat::user().readDateTime(joined);
}

std::int64_t distanceInSeconds(DateTime end, DateTime now)
{
    return static_cast<std::int64_t>(std::fabs(now - end) * datetime::secondsPerDay);
}

std::int32_t narrow(std::int64_t count)
{
    return integertext::toInt32(std::to_string(count));
}

std::int32_t remainingSeconds(std::string_view endDate, std::string_view endTime, DateTime now)
{
    return narrow(distanceInSeconds(endMoment(endDate, endTime), now));
}

Fields split(std::int32_t seconds)
{
    return Fields{
        seconds / 86400,
        seconds % 86400 / 3600,
        seconds % 86400 % 3600 / 60,
        seconds % 60,
    };
}

std::string fieldText(std::int32_t number)
{
    std::string digits = std::to_string(number);
    return digits.size() == 1 ? "0" + digits : digits;
}

std::string countdownText(std::int32_t seconds)
{
    const Fields fields = split(seconds);
    return fieldText(fields.days) + "天" + fieldText(fields.hours) + "小时" + fieldText(fields.minutes) + "分" +
        fieldText(fields.seconds) + "秒";
}

bool hasEnded(std::int32_t seconds, DateTime end)
{
    if (seconds == 0)
        return true;
    return Clock::now() - end > 0;
}

CivilDate lastCountableDate(DateTime now)
{
    constexpr double countableDays = 2147483647.0 / datetime::secondsPerDay;
    return datetime::decodeDate(now + countableDays - 1);
}

} // namespace countdown
