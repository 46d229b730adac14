/*
 * Builds the Chinese messages for settings that cannot be read, used or saved. A message about
 * loading has three lines: the headline, what is wrong with which file or entry, and what the user
 * can do. A message about saving starts with its own headline, except where the outcome is
 * unknown, and puts cause and remedy together. Nothing is kept between calls; the wording follows
 * from the problem, stage or outcome passed in, and fragments are joined by the callers, who add
 * the punctuation.
 */
#include "core/settings/SettingsAdvice.h"

#include "core/io/PathText.h"
#include "core/settings/SettingsKeys.h"

namespace settingsadvice {

namespace {

// The way back to the editors, with the mouse or on a touch board without a keyboard.
constexpr std::string_view openPanel = "在画面上单击右键（触摸屏上用手指按住约一秒）→“设置…”";
// Brings its own full stop and follows a finished sentence, so it goes last on its line.
constexpr std::string_view shipped = "程序现在使用随附的默认设置。";

std::string lines(std::string_view first, std::string_view second, std::string_view third)
{
    std::string text(first);
    text += '\n';
    text += second;
    text += '\n';
    text += third;
    return text;
}

// Numbers are not padded: year 2094, month 1, day 5 gives "2094年1月5日".
std::string dateText(const CivilDate& date)
{
    return std::to_string(date.year) + "年" + std::to_string(date.month) + "月" + std::to_string(date.day) + "日";
}

// A name that is not in the key table gives false; the pointer has to be tested before it is used.
bool isEndMomentKey(std::string_view name)
{
    const settingskeys::Key* key = settingskeys::find(name);
    return key && settingskeys::isEndMoment(*key);
}

// "key=value" with the value as stored, or that the file lacks the key.
std::string storedEntry(const Settings& settings, std::string_view key, std::string_view value)
{
    // Asked first because read() gives an absent key's name as its value, and the message would
    // then show "key=key" as if the file held it.
    if (!settings.holds(key))
        return "缺少 " + std::string(key);
    return std::string(key) + "=" + std::string(value);
}

std::string storedEntry(const Settings& settings, std::string_view key)
{
    return storedEntry(settings, key, settings.read(key));
}

// The end date and end time as the tick read them.
std::string endEntries(const Settings& settings, std::string_view date, std::string_view time)
{
    // The values come from the caller, as a line can have more than one reading; `settings` only
    // tells whether each key is there at all.
    return storedEntry(settings, settingskeys::endDate, date) + "，" +
        storedEntry(settings, settingskeys::endTime, time);
}

// Gives the middle of a sentence: unusableFile puts the path before it and the full stop after it.
// Problems without words of their own get the general phrase.
std::string readingProblem(FileProblem problem)
{
    switch (problem) {
    case FileProblem::NotAFile: return "不是普通文件（可能是同名的文件夹或设备）";
    case FileProblem::NoPermission: return "当前用户没有读取它的权限";
    // The 64 KB repeats ProfileFile::maxFileBytes in words, here and in saveFailure; a new limit
    // has to be changed in all three places.
    case FileProblem::TooLarge: return "超过 64 KB，不像是设置文件";
    default: return "无法读取";
    }
}

std::string readingRemedy(FileProblem problem, const std::string& path)
{
    // A file that merely lacks permission may hold good settings, so the user is told to open it
    // up and not to delete it. For the rest, removal is the way out, because Settings::load makes
    // a new file only where none stands.
    if (problem == FileProblem::NoPermission)
        return "请让当前用户可以读写这个文件（右键单击文件 →“属性”→“安全”），再重新打开程序。";
    return "请删除或改名 " + path + "，再重新打开程序：程序会重新建立设置文件。";
}

std::string makingProblem(FileProblem problem, const std::string& folder)
{
    switch (problem) {
    // createIfMissing makes the folder itself, so this case is worded as something else standing
    // under the folder's name.
    case FileProblem::NoFolder: return folder + " 不是文件夹";
    case FileProblem::NoPermission:
    case FileProblem::ReadOnly: return "程序所在的文件夹不能写入";
    case FileProblem::DiskFull: return "磁盘已满";
    default: return "无法写入";
    }
}

std::string makingRemedy(FileProblem problem, const std::string& folder)
{
    switch (problem) {
    case FileProblem::NoFolder: return "请删除或改名 " + folder + "，再重新打开程序。";
    case FileProblem::DiskFull: return "请腾出磁盘空间，再重新打开程序。";
    // Takes in the permission and read-only cases that makingProblem words separately: the remedy
    // for both is a folder the user can write to.
    default:
        return "保存设置也会失败。请把程序和 zy 文件夹放到当前用户可以写入的文件夹（例如“文档”或桌面），"
               "再打开程序。";
    }
}

} // namespace

std::string unusableFile(const Settings& settings)
{
    const std::string path = pathtext::utf8(settings.path());
    // The stage has to be looked at before the problem, since the same problem means different
    // things: NoPermission is about the file when reading and about the program's folder when
    // making.
    if (settings.stage() == Settings::Stage::Making) {
        const std::string folder = pathtext::utf8(settings.path().parent_path());
        return lines(loadFailed,
                     "无法建立设置文件 " + path + "：" + makingProblem(settings.problem(), folder) + "。" +
                         std::string(shipped),
                     makingRemedy(settings.problem(), folder));
    }
    return lines(loadFailed,
                 "设置文件 " + path + " " + readingProblem(settings.problem()) + "。" + std::string(shipped),
                 readingRemedy(settings.problem(), path));
}

std::string badValue(const Settings& settings, std::string_view key)
{
    const std::string where = "设置文件 " + pathtext::utf8(settings.path()) + " 中";
    // The end date and end time are shown together even if only one of them is bad, as the user
    // picks both again in the same step.
    if (isEndMomentKey(key))
        return lines(
            loadFailed,
            where + "的结束时间无法读取：" +
                endEntries(settings, settings.read(settingskeys::endDate), settings.read(settingskeys::endTime)) + "。",
            "请" + std::string(openPanel) + "，选择结束日期和时间，再点“保存设置”。");
    // An absent key is only reported as lacking. A key that is there with the value "abc" shows as
    // "key=abc" followed by the words that it is no usable integer.
    const std::string what = settings.holds(key) ? storedEntry(settings, key) + " 不是程序能用的整数"
                                                 : storedEntry(settings, key);
    return lines(loadFailed, where + " " + what + "。",
                 "请" + std::string(openPanel) + "，改好后点“保存设置”；或在文件中写整数，例如 " + std::string(key) +
                     "=100。");
}

// Shows the date and time it is given and not what settings.read() returns, unlike badValue, so
// that the message names the very texts that failed.
std::string endMomentUnreadable(const Settings& settings, std::string_view date, std::string_view time)
{
    return lines(loadFailed,
                 "设置文件 " + pathtext::utf8(settings.path()) + " 中的结束时间无法读取：" +
                     endEntries(settings, date, time) + "。",
                 "请" + std::string(openPanel) + "，选择结束日期和时间，再点“保存设置”。");
}

// `lastDate` appears in the remedy only, as the bound for the user's new choice; the entries shown
// are those passed in.
std::string endMomentTooFar(const Settings& settings, std::string_view date, std::string_view time,
                            const CivilDate& lastDate)
{
    return lines(loadFailed,
                 "设置文件 " + pathtext::utf8(settings.path()) + " 中的结束时间 " + endEntries(settings, date, time) +
                     " 距今 68 年以上，倒计时无法计算。",
                 "请" + std::string(openPanel) + "，选择 " + dateText(lastDate) + "以前的日期，再点“保存设置”。");
}

std::string saveFailure(FileProblem problem, const std::filesystem::path& file)
{
    const std::string path = pathtext::utf8(file);
    const std::string folder = pathtext::utf8(file.parent_path());
    std::string cause;
    switch (problem) {
    case FileProblem::ReadOnly:
        cause = path + " 是只读的（文件设了“只读”属性，或磁盘只读）。请去掉只读属性，或把程序放到可以写入的磁盘上。";
        break;
    case FileProblem::NoPermission:
        cause = "当前用户没有写入 " + path + " 的权限。请让当前用户可以写入 " + folder +
            "，或把程序放到“文档”、桌面等可以写入的文件夹。";
        break;
    case FileProblem::DiskFull: cause = "磁盘已满，无法写入 " + path + "。请腾出磁盘空间后再点“保存设置”。"; break;
    case FileProblem::NotAFile:
        cause = path + " 不是普通文件（可能是同名的文件夹）。请删除或改名后再点“保存设置”。";
        break;
    // Missing shares the folder's wording because writeStrings creates a missing file but not a
    // missing folder, so the folder is what the user has to supply.
    case FileProblem::NoFolder:
    case FileProblem::Missing:
        cause = "文件夹 " + folder + " 不存在或不是文件夹。请建立这个文件夹（与程序放在一起）后再点“保存设置”。";
        break;
    case FileProblem::TooLarge: cause = path + " 超过 64 KB，不像是设置文件。请删除它后再点“保存设置”。"; break;
    case FileProblem::Unencodable:
        cause = path + " 的编码存不下这些文字。请用记事本把它另存为 UTF-8 编码后再点“保存设置”。";
        break;
    default: cause = "无法写入 " + path + "。请检查这个文件和它所在的文件夹。"; break;
    }
    return std::string(saveFailed) + "\n" + cause;
}

std::string sharedSaveFailure(const SaveResult& result, const std::filesystem::path& folder)
{
    const std::string shared = pathtext::utf8(folder);
    // Has to return before the common ending below, which says that the save failed and that
    // nothing was saved on this computer; here the new settings may already be in the shared
    // folder.
    if (result.outcome == SaveResult::Outcome::MayHaveLanded)
        return "保存结果未知！\n共享文件夹 " + shared +
            " 应答太慢：设置可能已经保存在那里，也可能没有。请过一会儿看各台电脑是否显示新的设置；如果没有，请再点“保存"
            "设置"
            "”。";
    const FileProblem problem = result.problem;
    std::string cause;
    // A problem of rights is tested first and wins over the outcome. A save that was not answered
    // and has no such problem gets the network wording, as does a missing file or folder, since a
    // share that is out of reach can look like one that is not there.
    if (problem == FileProblem::ReadOnly || problem == FileProblem::NoPermission)
        cause = "共享设置只读：这台电脑的设置保存在共享文件夹 " + shared +
            " 中，当前用户不能修改。请在有写入权限的电脑上修改共享文件夹中的 opt.ini，各台电脑会在几秒内跟着改变。";
    else if (result.outcome == SaveResult::Outcome::NotAnswered || problem == FileProblem::Missing ||
             problem == FileProblem::NoFolder)
        cause = "共享文件夹 " + shared +
            " 无法访问（网络或服务器没有应答）：这台电脑的设置保存在那里。请检查网络后再点“保存设置”。";
    else
        cause = "无法写入共享文件夹 " + shared +
            " 中的 opt.ini：这台电脑的设置保存在那里。请检查这个文件和共享文件夹。";
    return std::string(saveFailed) + "\n" + cause + "\n本机没有保存任何设置。";
}

// Gets no Settings to look keys up in, so date and time appear bare, as "date time", and not as
// "key=value" entries.
std::string saveTooFar(std::string_view date, std::string_view time, const CivilDate& lastDate)
{
    return std::string(saveFailed) + "\n结束时间 " + std::string(date) + " " + std::string(time) +
        " 距今 68 年以上，倒计时无法计算。请选择 " + dateText(lastDate) + "以前的日期。";
}

} // namespace settingsadvice
