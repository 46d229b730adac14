#include "core/countdown/EndMomentReader.h"

#include "core/countdown/Countdown.h"

DateTime EndMomentReader::read(std::string_view endDate, std::string_view endTime)
{
    if (moment && endDate == readDate && endTime == readTime)
        return *moment;
    moment.reset();
    const DateTime end = countdown::endMoment(endDate, endTime);
    readDate = endDate;
    readTime = endTime;
    moment = end;
    return end;
}
