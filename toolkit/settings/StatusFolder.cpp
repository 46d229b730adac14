/*
 * Keeps one text file for each board in a shared folder and builds an HTML table from them. report
 * writes the board's own file first and takes that file's time as the present, against which
 * rowsIn judges the other boards and report the age of the page. page then makes the markup from
 * the rows alone, without touching the disk. A failed write or an unreadable file is passed over
 * in silence, so a caller learns nothing of it.
 */
#include "toolkit/settings/StatusFolder.h"

#include "core/io/AtomicFile.h"
#include "core/io/FileError.h"
#include "core/io/RegularFile.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <system_error>

namespace fs = std::filesystem;

namespace statusfolder {

namespace {

// More than a school has boards: a folder filled by a pupil is not read without end.
constexpr std::size_t maxBoards = 1000;
constexpr std::size_t maxFileBytes = 8 << 10;

// Goes through the input once, so the ampersand that begins a replacement is not itself replaced.
// Quotes are covered too, and the bytes of Chinese text pass unchanged.
std::string escaped(const std::string& text)
{
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        case '\'': out += "&#39;"; break;
        default: out += c;
        }
    }
    return out;
}

std::string cell(const std::string& text)
{
    return "<td>" + escaped(text) + "</td>";
}

// A file of the folder that is no link (which could point anywhere on the board that follows it).
bool isPlainFile(const fs::path& path)
{
    std::error_code error;
    const fs::file_status status = fs::symlink_status(path, error);
    return !error && fs::is_regular_file(status);
}

void writeUnlessLinked(const fs::path& path, const std::string& contents)
{
    std::error_code error;
    // symlink_status looks at the link itself and not at its target. A path that does not exist
    // yet is no link, so a first write goes ahead.
    if (fs::is_symlink(fs::symlink_status(path, error)))
        return;
    try {
        atomicfile::replace(path, contents);
    } catch (const FileError&) {
        // A folder the board may not write to: the page simply lacks it.
    }
}

std::vector<Row> rowsIn(const fs::path& folder, fs::file_time_type now, std::chrono::seconds minute)
{
    std::vector<Row> rows;
    std::error_code error;
    // The error code takes the place of an exception: a folder that cannot be opened gives no
    // rows, and one lost midway gives those read so far.
    for (fs::directory_iterator entry(folder, error), end; !error && entry != end && rows.size() < maxBoards;
         entry.increment(error)) {
        const fs::path& path = entry->path();
        if (path.extension() != ".txt" || !isPlainFile(path))
            continue;
        const regularfile::Contents contents = regularfile::read(path, maxFileBytes);
        std::error_code noTime;
        const fs::file_time_type written = fs::last_write_time(path, noTime);
        // A file that goes away or cannot be read during the search costs only its own row.
        if (contents.problem != FileProblem::None || noTime)
            continue;
        // With a minute of 60 seconds, a file 180 seconds old still counts as online and one of
        // 181 does not.
        rows.push_back(Row{BoardStatus::fromText(contents.bytes), now - written > 3 * minute});
    }
    return rows;
}

} // namespace

std::string fileNameFor(const std::string& computer, const std::string& place)
{
    // FNV-1a: the same mark on every build, unlike std::hash.
    std::uint32_t mark = 2166136261U;
    // The cast keeps bytes from 0x80 up from turning negative where char is signed, which would
    // change the mark. The product wraps at 32 bits, as the hash needs.
    for (const char c : place)
        mark = (mark ^ static_cast<unsigned char>(c)) * 16777619U;
    char hex[9];
    std::snprintf(hex, sizeof hex, "%08x", static_cast<unsigned>(mark));
    std::string name;
    for (const char c : computer) {
        // Bytes from 0x80 up are kept, so a UTF-8 name stays whole; "PC 1.a" becomes "PC_1_a".
        const bool allowed = static_cast<unsigned char>(c) >= 0x80 || std::isalnum(static_cast<unsigned char>(c)) ||
            c == '-' || c == '_';
        name += allowed ? c : '_';
    }
    // With both arguments empty the mark is still its starting value, and the name is
    // "board-811c9dc5.txt".
    return (name.empty() ? std::string("board") : name) + "-" + hex + ".txt";
}

void report(const fs::path& folder, const std::string& fileName, const BoardStatus& status, std::chrono::seconds minute)
{
    std::error_code error;
    // The folder is not created here, and a link to a folder is turned down as well.
    if (!fs::is_directory(fs::symlink_status(folder, error)))
        return;
    const fs::path own = folder / fileName;
    writeUnlessLinked(own, status.text());
    // Read back from the folder, so that ages compare times given by the same share and a board's
    // wrong clock does not matter.
    const fs::file_time_type now = fs::last_write_time(own, error);
    if (error)
        return;
    const fs::path pagePath = folder / pageName;
    std::error_code noPage;
    const fs::file_time_type made = fs::last_write_time(pagePath, noPage);
    // A page 59 seconds old is left alone, one of 60 is built again; a missing page sets noPage
    // and is built at once.
    if (!noPage && now - made < minute)
        return;
    writeUnlessLinked(pagePath, page(rowsIn(folder, now, minute), status.written + "，" + status.className));
}

std::string page(std::vector<Row> rows, const std::string& made)
{
    // Names compare byte by byte, so "10" comes before "2"; boards of the same class keep the
    // order they came in.
    std::stable_sort(rows.begin(), rows.end(),
                     [](const Row& a, const Row& b) { return a.status.className < b.status.className; });
    std::string html = "<!DOCTYPE html>\n<html lang=\"zh-CN\"><head><meta charset=\"utf-8\">"
                       "<meta http-equiv=\"Content-Security-Policy\" content=\"default-src 'none'; style-src "
                       "'unsafe-inline'\">"
                       "<meta http-equiv=\"X-UA-Compatible\" content=\"IE=edge\">"
                       "<meta http-equiv=\"refresh\" content=\"60\"><title>倒计时：各台电脑的状态</title>"
                       "<style>body{font-family:sans-serif}table{border-collapse:collapse}"
                       "td,th{border:1px solid #999;padding:2px 6px;text-align:left}"
                       ".mistake{background:#fdd}.offline{color:#888;background:#eee}</style></head><body>\n"
                       "<h1>倒计时：各台电脑的状态</h1>\n<p>生成于 " +
        escaped(made) +
        "。本页每分钟自动刷新；三分钟没有报告的电脑标为“离线”。</p>\n<table>\n<tr><th>班级</th><th>状态</th>"
        "<th>计算机</th><th>版本</th><th>设置来源</th><th>共享设置的时间</th><th>共享设置的错误</th>"
        "<th>屏幕</th><th>时钟</th><th>启动于</th><th>最后报告</th></tr>\n";
    for (const Row& row : rows) {
        const BoardStatus& board = row.status;
        // Offline outranks a mistake in both the word and the colour, though the mistake's own
        // cell is still filled.
        const char* state = row.offline ? "离线" : board.mistake.empty() ? "正常" : "有错";
        const char* kind = row.offline ? " class=\"offline\"" : board.mistake.empty() ? "" : " class=\"mistake\"";
        // The cells must keep the order of the eleven headings above.
        html += std::string("<tr") + kind + ">" + cell(board.className) + cell(state) + cell(board.computer) +
            cell(board.version) + cell(board.source) + cell(board.sharedFileTime) + cell(board.mistake) +
            cell(board.screen) + cell(board.clock) + cell(board.started) + cell(board.written) + "</tr>\n";
    }
    return html + "</table>\n</body></html>\n";
}

} // namespace statusfolder
