/*
 * Puts into Chinese words where a board's settings came from and what is wrong with them.
 * panelLine opens with the source that `shown` names, then adds the cause from unreachableText or
 * the age from agoText, and last any mistake. The present moment comes from the caller, so the
 * same record and moment give the same line.
 */
#include "toolkit/settings/SettingsSource.h"

#include "core/io/PathText.h"

namespace {

std::string agoText(std::chrono::system_clock::time_point then, std::chrono::system_clock::time_point now)
{
    // Units are cut down, not rounded: 3599 seconds read as 59 minutes, 7199 as 1 hour. A `then`
    // later than `now` reads as 0 seconds.
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(now - then).count();
    if (seconds < 60)
        return std::to_string(std::max<long long>(seconds, 0)) + " 秒前读取";
    if (seconds < 3600)
        return std::to_string(seconds / 60) + " 分钟前读取";
    return std::to_string(seconds / 3600) + " 小时前读取";
}

} // namespace

std::string SettingsSource::unreachableText() const
{
    // Tested first, so it hides a cause that `unreachable` may still hold.
    if (notAnswering)
        return "无法访问：没有应答";
    if (!unreachable)
        return {};
    switch (*unreachable) {
    case FileProblem::Missing:
    case FileProblem::NoFolder: return "无法访问：找不到这个文件夹或其中的 opt.ini";
    case FileProblem::NoPermission: return "无法访问：没有读取权限";
    case FileProblem::NotAFile: return "无法访问：opt.ini 不是普通文件";
    case FileProblem::TooLarge: return "无法访问：opt.ini 超过 64 KB";
    default: return "无法访问：网络或服务器没有应答";
    }
}

std::string SettingsSource::mistakeText() const
{
    if (!mistake)
        return {};
    if (mistake->missing)
        return "缺少 " + mistake->key;
    const std::string entry = mistake->key + "=" + mistake->value;
    if (mistake->tooFar)
        return entry + " 距今 68 年以上";
    return entry + " 无法读取";
}

std::string SettingsSource::panelLine(std::chrono::system_clock::time_point now) const
{
    std::string line = "设置来源：";
    const std::string folder = pathtext::utf8(sharedFolder);
    switch (shown) {
    case Shown::Local: return line + "本机 " + pathtext::utf8(localFile);
    case Shown::Shared: line += "共享文件夹 " + folder; break;
    case Shown::Copy: line += "上次的副本（共享文件夹 " + folder; break;
    case Shown::LocalStandIn: line += "本机设置（共享文件夹 " + folder; break;
    case Shown::Shipped: line += "随附的默认设置（共享文件夹 " + folder; break;
    }
    const std::string cause = unreachableText();
    if (shown == Shown::Shared) {
        // A cause displaces the age even where lastRead is set.
        if (!cause.empty())
            line += "（" + cause + "）";
        else if (lastRead)
            line += "（" + agoText(*lastRead, now) + "）";
    } else {
        // Closes the bracket that Copy, LocalStandIn and Shipped left open above; Local has
        // already returned.
        line += cause.empty() ? "）" : " " + cause + "）";
    }
    if (mistake)
        line += "；共享的 opt.ini 有错：" + mistakeText() + "，显示的是上次正确的设置";
    return line;
}
