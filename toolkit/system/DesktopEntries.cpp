/*
 * Rewrites up to three desktop entries so that they name the running executable and the icon
 * beside it. The entry in the program's own folder is the switch: without it, nothing is touched.
 * Each entry is read up to a size limit, checked for whose it is, and replaced only where
 * pointedAt() returns new text. A FileError from one entry ends the run, so those after it wait
 * for the next call.
 */
#include "toolkit/system/DesktopEntries.h"

#include "core/io/AtomicFile.h"
#include "core/io/DesktopEntry.h"
#include "core/io/FileError.h"
#include "core/io/RegularFile.h"
#include "toolkit/kernel/Logging.h"

#include <QCoreApplication>
#include <QStandardPaths>

#include <filesystem>

namespace desktopentries {

namespace {

namespace fs = std::filesystem;

constexpr const char* entryName = "ombrik-countdown.desktop";
constexpr std::size_t longestEntry = std::size_t{64} * 1024;

enum class Whose { Folder, Copy };

fs::path locationOf(QStandardPaths::StandardLocation location, const char* under = "")
{
    return fs::path(QStandardPaths::writableLocation(location).toStdString()) / under / entryName;
}

void pointAtThisProgram(const fs::path& entry, Whose whose, const fs::path& program, const fs::path& icon)
{
    // Any problem the read reports ends the work on this entry without a word, and no new entry is
    // created in its place.
    const regularfile::Contents contents = regularfile::read(entry, longestEntry);
    if (contents.problem != FileProblem::None)
        return;
    if (whose == Whose::Copy) {
        // A name alone is found on PATH, as the package's entry; only a program gone is ours to mend.
        const fs::path named = desktopentry::programOf(contents.bytes);
        // Keeps exists() from throwing; it then answers false where it cannot tell.
        std::error_code unused;
        // For a program at /b/x, a copy naming /a/x is left alone while /a/x exists and goes on to
        // be rewritten once it does not.
        if (named.is_relative() || named == program || fs::exists(named, unused))
            return;
    }
    if (const auto pointed = desktopentry::pointedAt(contents.bytes, program, icon))
        atomicfile::replace(entry, *pointed);
}

} // namespace

// Said once in the log where an entry cannot be written: the display goes on all the same.
void keepInLine()
{
    const fs::path program = QCoreApplication::applicationFilePath().toStdString();
    const fs::path folder = program.parent_path();
    const fs::path ownEntry = folder / entryName;
    std::error_code unused;
    if (!fs::exists(ownEntry, unused))
        return;
    const fs::path icon = folder / "ombrik-countdown.png";
    try {
        pointAtThisProgram(ownEntry, Whose::Folder, program, icon);
        pointAtThisProgram(locationOf(QStandardPaths::ConfigLocation, "autostart"), Whose::Copy, program, icon);
        pointAtThisProgram(locationOf(QStandardPaths::ApplicationsLocation), Whose::Copy, program, icon);
    } catch (const FileError& error) {
        qCWarning(lcCountdown, "A desktop entry could not be kept in line: %s", error.what());
    }
}

} // namespace desktopentries
