#pragma once

#include "toolkit/settings/BoardStatus.h"

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

// The shared folder's status folder (状态), where each board keeps a file about itself and the
// page that shows every board (状态.html) is rebuilt about once a minute by a board that finds it
// older: each board writes one file and looks at two a minute, and the page's builder reads
// every board's file, so the work grows with the number of boards. A folder that is missing or
// may not be written to costs a look and says nothing; nothing in it is followed as a link. Made
// off the window's thread, beside the looks at the shared folder.
namespace statusfolder {

inline constexpr char folderName[] = "状态";
inline constexpr char pageName[] = "状态.html";

// A row of the page: a board's file, and whether the share has seen it written within the last
// three minutes.
struct Row {
    BoardStatus status;
    bool offline = false;
};

// Writes `status` into `folder` as the file `fileName`, then rebuilds the page where it is older
// than `minute`, as the share's clock tells it; a board not written for three minutes is offline.
void report(const std::filesystem::path& folder, const std::string& fileName, const BoardStatus& status,
            std::chrono::seconds minute);

// The page: every row, those with a mistake or offline marked, sorted by class name, and when
// and by whom it was made. Every value is text, never markup; the page runs no script.
std::string page(std::vector<Row> rows, const std::string& made);

// A name for the board's file that the share takes: the computer's name, with what a file name
// cannot hold replaced, and a mark of the program's folder (`place`, in UTF-8), the same at each
// start, since two folders of one computer are two boards.
std::string fileNameFor(const std::string& computer, const std::string& place);

} // namespace statusfolder
