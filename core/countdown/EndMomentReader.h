#pragma once

#include "core/time/DateTime.h"

#include <optional>
#include <string>
#include <string_view>

// The end moment of the stored end texts, read once for each pair of texts: the tick asks for it
// every second, and reading a date in the user's forms is most of the tick's own arithmetic.
class EndMomentReader {
public:
    // As countdown::endMoment. Texts that cannot be read are read again at the next call.
    DateTime read(std::string_view endDate, std::string_view endTime);

private:
    std::string readDate;
    std::string readTime;
    std::optional<DateTime> moment;
};
