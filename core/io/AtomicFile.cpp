#include "core/io/AtomicFile.h"

#include "core/io/AtomicFile_p.h"
#include "core/io/FileError.h"
#include "core/io/PathText.h"

#include <algorithm>
#include <atomic>
#include <optional>
#include <stdexcept>
#include <string>

namespace atomicfile {

namespace {

// New files are named after the file they replace, with this mark, the saving process and a count.
constexpr char newFileMark[] = ".new-";

} // namespace

namespace internal {

void fail(FileProblem problem, const std::string& what)
{
    throw FileError(problem, what);
}

std::filesystem::path newFileName(const std::filesystem::path& target, unsigned long process)
{
    static std::atomic<unsigned> count = 0;
    std::filesystem::path name = target;
    name += newFileMark + std::to_string(process) + "-" + std::to_string(++count);
    return name;
}

void enterGate(CommitGate* gate)
{
    if (gate && !gate->enter())
        fail(FileProblem::Other, "the save was given up before it could replace the file");
}

} // namespace internal

namespace {

using namespace internal;

bool isNumber(std::string_view text)
{
    return !text.empty() && text.size() <= 10 &&
        std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// The process whose new file this name is, when it is one: digits, a hyphen and digits after the
// mark. Other names, a user's "opt.ini.new-backup" say, are nobody's new file.
std::optional<unsigned long> savingProcess(std::string_view name, const std::filesystem::path& target)
{
    const std::string prefix = target.filename().string() + newFileMark;
    if (!name.starts_with(prefix))
        return std::nullopt;
    const std::string_view ending = name.substr(prefix.size());
    const std::size_t hyphen = ending.find('-');
    if (hyphen == std::string_view::npos || !isNumber(ending.substr(0, hyphen)) || !isNumber(ending.substr(hyphen + 1)))
        return std::nullopt;
    return std::stoul(std::string(ending.substr(0, hyphen)));
}

// The file a path names, its symbolic links followed, so that a save replaces the file a link
// points to (one settings file shared by several screens) and the link stays. A folder the user may
// not enter on the way fails as the file itself would.
std::filesystem::path linkTarget(const std::filesystem::path& path)
{
    std::filesystem::path target = path;
    for (int links = 0;; ++links) {
        std::error_code error;
        const std::filesystem::file_status status = std::filesystem::symlink_status(target, error);
        if (status.type() == std::filesystem::file_type::not_found)
            return target;
        if (error)
            fail(fileproblem::fromErrorCode(error),
                 "cannot look at " + pathtext::utf8(target) + ": " + error.message());
        if (status.type() != std::filesystem::file_type::symlink)
            return target;
        if (links == 40)
            fail(FileProblem::Other, "too many symbolic links at " + pathtext::utf8(path));
        const std::filesystem::path next = std::filesystem::read_symlink(target, error);
        if (error)
            fail(fileproblem::fromErrorCode(error), "cannot read the link " + pathtext::utf8(target));
        target = next.is_absolute() ? next : target.parent_path() / next;
    }
}

// New files of saves that were cut short (the program killed between naming the new file and
// renaming it) are removed by a later save: only names of ours, of a process that has ended, and
// no longer open for writing, so that a save of another program going on beside this one keeps
// its new file.
void removeLeftovers(const std::filesystem::path& target)
{
    std::error_code error;
    const std::filesystem::path folder = target.parent_path().empty() ? "." : target.parent_path();
    for (std::filesystem::directory_iterator entry(folder, error), end; !error && entry != end;
         entry.increment(error)) {
        const auto process = savingProcess(entry->path().filename().string(), target);
        if (process && *process != currentProcess() && !isRunning(*process))
            removeIfAbandoned(entry->path());
    }
}

} // namespace

void replace(const std::filesystem::path& path, std::string_view contents, CommitGate* gate)
{
    const std::filesystem::path target = linkTarget(path);
    removeLeftovers(target);
    internal::writeOver(target, contents, gate);
}

} // namespace atomicfile
