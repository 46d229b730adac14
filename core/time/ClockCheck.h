#pragma once

#include "core/time/DateTime.h"

#include <chrono>
#include <optional>
#include <string>

// Whether the system clock is wrong for certain, where no time server sets the count right, and
// the words a board then shows. A flat battery sets a classroom computer back to a day years ago
// at each start; a clock far behind the school's shared file, which the file server stamped, is
// behind the school's time.
namespace clockcheck {

using Moment = std::chrono::system_clock::time_point;

// The day this program was built: no right clock is before it.
std::chrono::sys_days buildDay();

// How far behind the shared file's time a clock may be: the server's own clock may be a little
// off too.
inline constexpr std::chrono::minutes sharedFileSlack{1};

struct Doubt {
    enum class Reason { BeforeBuild, BehindSharedFile };
    Reason reason;
    std::chrono::seconds behind; // behind the shared file's time
};

// None where nothing says that `now`, the system's time, is wrong.
std::optional<Doubt> doubt(Moment now, std::chrono::sys_days built, std::optional<Moment> sharedFileTime);

// The line under the countdown: what is wrong, by what the board's clock shows (`shown`, its
// local time), and what to do.
std::string warning(const Doubt& doubt, DateTime shown);

// The system clock against another by `offset` (the other's minus the system's): 本机慢 3 分 12 秒,
// 本机快 2 天 4 小时, to the second.
std::string offsetText(std::chrono::seconds offset);

} // namespace clockcheck
