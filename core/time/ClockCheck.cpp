/*
 * Decides whether the system clock is surely wrong and puts that into words. `doubt` compares the
 * time with the build day and, where there is one, the shared file's time; `warning` turns its
 * result into the board's text, using `offsetText` for the size of the gap.
 */
#include "core/time/ClockCheck.h"

#include <array>
#include <cstdio>
#include <cstring>

namespace clockcheck {

namespace {

// __DATE__, "Jan  4 2027": the compiler takes it from SOURCE_DATE_EPOCH where that is set, so a
// reproducible build gives the same program.
std::chrono::sys_days dayOf(const char* compiled)
{
    static constexpr std::array<const char*, 12> months{"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                        "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    unsigned month = 1;
    for (const char* name : months) {
        if (std::strncmp(compiled, name, 3) == 0)
            break;
        ++month;
    }
    int day = 0;
    int year = 0;
    // %d skips blanks, so the two before a one-digit day do no harm: "Jan  4 2027" gives day 4 and
    // year 2027.
    std::sscanf(compiled + 3, "%d %d", &day, &year);
    return std::chrono::year_month_day{std::chrono::year(year), std::chrono::month(month),
                                       std::chrono::day(static_cast<unsigned>(day))};
}

std::string dateText(DateTime shown)
{
    const CivilDate date = datetime::decodeDate(shown);
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", date.year, date.month, date.day);
    return text;
}

} // namespace

std::chrono::sys_days buildDay()
{
    // Read once: the tick asks every second.
    static const std::chrono::sys_days built = dayOf(__DATE__);
    return built;
}

std::optional<Doubt> doubt(Moment now, std::chrono::sys_days built, std::optional<Moment> sharedFileTime)
{
    // This test comes first and needs no shared file; its `behind` stays zero, and `warning` shows
    // the clock's date instead.
    if (now < built)
        return Doubt{Doubt::Reason::BeforeBuild, {}};
    // With the file stamped 08:00:00, a clock at 07:59:00 passes, while one at 07:58:59 is 61
    // seconds behind and in doubt.
    if (sharedFileTime && now < *sharedFileTime - sharedFileSlack)
        return Doubt{Doubt::Reason::BehindSharedFile,
                     std::chrono::duration_cast<std::chrono::seconds>(*sharedFileTime - now)};
    return std::nullopt;
}

std::string warning(const Doubt& doubt, DateTime shown)
{
    const std::string what = doubt.reason == Doubt::Reason::BeforeBuild
        ? "本机时钟不对（现在显示 " + dateText(shown) + "，主板电池可能没电了）"
        : "本机时钟不对（比学校共享文件夹里的设置文件还早，" + offsetText(doubt.behind) + " 以上）";
    return what + "，倒计时不准。\r\n请改正这台电脑的日期和时间，或请管理员在设置里填写学校的时间服务器。";
}

std::string offsetText(std::chrono::seconds offset)
{
    // No offset at all counts as slow and gives "本机慢 0 秒".
    const bool slow = offset.count() >= 0;
    const long long left = slow ? offset.count() : -offset.count();
    const long long days = left / 86400;
    const long long hours = left / 3600 % 24;
    const long long minutes = left / 60 % 60;
    const long long seconds = left % 60;
    std::string text = slow ? "本机慢" : "本机快";
    const auto add = [&text](long long value, const char* unit) { text += " " + std::to_string(value) + " " + unit; };
    // Once a larger unit is shown, the smaller ones follow even when zero: 192 seconds gives "本机慢
    // 3 分 12 秒", -187200 gives "本机快 2 天 4 小时 0 分 0 秒".
    if (days > 0)
        add(days, "天");
    if (days > 0 || hours > 0)
        add(hours, "小时");
    if (days > 0 || hours > 0 || minutes > 0)
        add(minutes, "分");
    add(seconds, "秒");
    return text;
}

} // namespace clockcheck
