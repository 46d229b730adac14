/*
 * Reads and writes single values in a settings file of [section] headers and key=value lines,
 * matching names without regard to case. ProfileText turns the file's bytes into text, and locate
 * finds the lines of the section and key for readers and writers alike. Reading cuts the value
 * from its line, drops its quotes and converts it to UTF-8, and a file that cannot be read gives
 * the default. Writing edits the whole text value by value, checks that it reads back, and
 * replaces the file in one go; failures surface as FileWriteError.
 */
#include "core/settings/ProfileFile.h"

#include "core/text/Ascii.h"
#include "core/io/AtomicFile.h"
#include "core/settings/ProfileText.h"
#include "core/io/FileError.h"
#include "core/io/PathText.h"
#include "core/io/RegularFile.h"
#include "core/text/Codepage936.h"

#include <algorithm>
#include <optional>
#include <stdexcept>

namespace {

// Offsets into the text. A last line without a line break has next equal to end, which withValue
// relies on to tell that case.
struct Line {
    std::size_t begin = 0;
    std::size_t end = 0;  // before the line break
    std::size_t next = 0; // after the line break
};

// Both are views into the line, so they last only as long as the text they were cut from.
struct Entry {
    std::string_view key;
    std::string_view value;
};

// Where a key stands in the file.
struct Location {
    std::optional<Line> section;
    std::optional<Line> key;
    Line lastOfSection; // the last line of the section that is not white space alone
};

std::string_view trimWhiteSpace(std::string_view text)
{
    while (!text.empty() && ascii::isWhiteSpace(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && ascii::isWhiteSpace(text.back()))
        text.remove_suffix(1);
    return text;
}

// The line that starts at `begin`, with its line break left out. As in the Windows profile
// functions, CR LF, LF and a carriage return alone each end a line.
Line lineAt(std::string_view contents, std::size_t begin)
{
    // Two searches for one byte each: they run through memchr, not a comparison per byte.
    const std::size_t lineFeed = std::min(contents.find('\n', begin), contents.size());
    // The carriage return is sought only before the line feed just found, so a file without any is
    // not searched to its end for each line. In "a\r\nb" the line feed is at 2 and the carriage
    // return at 1: the line ends at 1 and the next begins at 3.
    const std::size_t end = std::min(contents.substr(0, lineFeed).find('\r', begin), lineFeed);
    if (end == contents.size())
        return Line{begin, end, end};
    const bool crLf = contents.substr(end, 2) == "\r\n";
    return Line{begin, end, end + (crLf ? 2 : 1)};
}

std::string_view textOf(std::string_view contents, const Line& line)
{
    return contents.substr(line.begin, line.end - line.begin);
}

// Whatever follows the closing bracket is ignored, so "[ A ] x" names A. A line with no closing
// bracket is no header, and locate goes on to treat it as an entry.
std::optional<std::string_view> sectionName(std::string_view line)
{
    line = trimWhiteSpace(line);
    if (!line.starts_with('['))
        return std::nullopt;
    const std::size_t close = line.find(']');
    if (close == std::string_view::npos)
        return std::nullopt;
    return trimWhiteSpace(line.substr(1, close - 1));
}

std::optional<Entry> entryOf(std::string_view line)
{
    // The first equals sign splits the line: "a=b=c" has the key a and the value b=c. A line
    // without one is a key with an empty value, and a line with nothing before the sign is no
    // entry.
    const std::size_t equals = line.find('=');
    const std::string_view key = trimWhiteSpace(line.substr(0, equals));
    if (key.empty())
        return std::nullopt;
    if (equals == std::string_view::npos)
        return Entry{key, {}};
    return Entry{key, trimWhiteSpace(line.substr(equals + 1))};
}

// One pass over the lines; reading stops at the key, writing needs the end of the section too.
Location locate(std::string_view contents, std::string_view section, std::string_view key, bool toSectionEnd)
{
    Location location;
    for (std::size_t begin = 0; begin < contents.size();) {
        const Line line = lineAt(contents, begin);
        begin = line.next;
        const std::string_view text = textOf(contents, line);
        if (const auto name = sectionName(text)) {
            // The next header ends the search whatever its name, so a second section of the same
            // name is not looked at.
            if (location.section)
                break;
            if (ascii::equalIgnoringCase(*name, section)) {
                location.section = line;
                // Starting at the header lets a section without entries take a new one right below
                // it.
                location.lastOfSection = line;
            }
            continue;
        }
        if (!location.section)
            continue;
        if (!trimWhiteSpace(text).empty())
            location.lastOfSection = line;
        const auto entry = entryOf(text);
        // The first of several equal keys counts, for reading and for writing; later ones stay in
        // the file as they are.
        if (entry && !location.key && ascii::equalIgnoringCase(entry->key, key)) {
            location.key = line;
            if (!toSectionEnd)
                break;
        }
    }
    return location;
}

std::string_view dropQuotes(std::string_view value)
{
    // One pair goes, and only if both ends carry the same mark; the length test keeps a lone quote
    // from being taken for both.
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
        return value.substr(1, value.size() - 2);
    return value;
}

// The line break the file already uses; a new file gets the Windows one.
std::string_view lineBreakOf(std::string_view contents)
{
    const Line first = lineAt(contents, 0);
    // A break of one byte is a line feed or a carriage return. CR LF has two, and a text without
    // any break has none, so both of those get CR LF.
    if (first.next - first.end == 1)
        return contents[first.end] == '\n' ? "\n" : "\r";
    return "\r\n";
}

bool endsInLineBreak(std::string_view contents)
{
    return contents.ends_with('\n') || contents.ends_with('\r');
}

// Changes the key's line where there is one, else adds the entry to the end of its section, else
// adds the section to the end of the text. The contents are passed by value, edited and returned.
std::string withValue(std::string contents, std::string_view section, std::string_view key, std::string_view value)
{
    const Location location = locate(contents, section, key, true);
    if (location.key) {
        const Line& line = *location.key;
        const std::string_view text = textOf(contents, line);
        std::size_t valueStart = text.find('=');
        std::string replacement;
        // A bare key without an equals sign gets one.
        if (valueStart == std::string_view::npos) {
            replacement.append(trimWhiteSpace(text)).append("=");
        } else {
            // The indent, the key's spelling and the spaces around the sign stay: "  Key = old"
            // becomes "  Key = new". Quotes around the old value go with it.
            ++valueStart;
            while (valueStart < text.size() && ascii::isWhiteSpace(text[valueStart]))
                ++valueStart;
            replacement.append(text.substr(0, valueStart));
        }
        // The replacement is a string of its own, since this call invalidates the view of the old
        // line. The range stops before the line break, which is kept.
        contents.replace(line.begin, line.end - line.begin, replacement.append(value));
        return contents;
    }

    const std::string_view lineBreak = lineBreakOf(contents);
    const std::string entry = std::string(key).append("=").append(value);
    if (location.section) {
        // A new entry goes after the last line that is not blank, so blank lines before the next
        // section stay below it.
        const Line& last = location.lastOfSection;
        // The last line of a file may lack a break: "[A]\nx=1" then becomes "[A]\nx=1\ny=2", still
        // without one at the end.
        if (last.next == last.end)
            contents.insert(last.end, std::string(lineBreak) + entry);
        else
            contents.insert(last.next, entry + std::string(lineBreak));
    } else {
        // Without this the new header would be joined to the last line and not be read as a
        // header.
        if (!contents.empty() && !endsInLineBreak(contents))
            contents += lineBreak;
        contents.append("[").append(section).append("]").append(lineBreak).append(entry).append(lineBreak);
    }
    return contents;
}

// A line break inside a value would end its line and make the rest a line of its own.
bool holdsLineBreak(std::string_view value)
{
    return value.find_first_of("\r\n") != std::string_view::npos;
}

// The file's bytes as they stand: none when there is no file, a failure when the path holds
// something that is not a regular file or cannot be read.
std::string currentBytes(const std::filesystem::path& path)
{
    regularfile::Contents contents = regularfile::read(path, ProfileFile::maxFileBytes);
    // An absent file counts as an empty one, so the first write creates it.
    if (contents.problem == FileProblem::Missing)
        return {};
    if (contents.problem != FileProblem::None)
        throw FileError(contents.problem, "cannot read " + pathtext::utf8(path));
    return std::move(contents.bytes);
}

} // namespace

ProfileFile::ProfileFile(std::filesystem::path path) : m_path(std::move(path))
{}

std::string ProfileFile::readString(std::string_view section, std::string_view key, std::string_view defaultValue) const
{
    const regularfile::Contents contents = regularfile::read(m_path, maxFileBytes);
    if (contents.problem != FileProblem::None)
        return std::string(defaultValue);
    return readStringIn(contents.bytes, section, key, defaultValue);
}

std::string ProfileFile::readStringIn(std::string_view fileBytes, std::string_view section, std::string_view key,
                                      std::string_view defaultValue)
{
    const ProfileText contents = ProfileText::fromFileBytes(fileBytes);
    const Location location = locate(contents.text(), section, key, false);
    if (!location.key)
        return std::string(defaultValue);
    // The result is used untested because locate sets a key only on a line where entryOf found an
    // entry.
    const std::string_view value = entryOf(textOf(contents.text(), *location.key))->value;
    return contents.valueToUtf8(dropQuotes(value), maxValueBytes);
}

std::vector<std::string> ProfileFile::readingsIn(std::string_view fileBytes, std::string_view section,
                                                 std::string_view key)
{
    const ProfileText contents = ProfileText::fromFileBytes(fileBytes);
    const Location location = locate(contents.text(), section, key, false);
    if (!location.key)
        return {};
    const std::string_view value = dropQuotes(entryOf(textOf(contents.text(), *location.key))->value);
    // The first reading is the one readStringIn gives; a second follows where the value can be
    // read in the other encoding, cut to the same limit.
    std::vector<std::string> readings{contents.valueToUtf8(value, maxValueBytes)};
    if (std::optional<std::string> other = contents.valueInOtherEncoding(value))
        readings.push_back(codepage936::cutUtf8(*other, maxValueBytes));
    return readings;
}

std::optional<std::string> ProfileFile::withStrings(std::string_view fileBytes, std::string_view section,
                                                    const Values& values)
{
    ProfileText contents = ProfileText::fromFileBytes(fileBytes);
    std::string text = contents.text();
    // Each value is looked up in the text as the one before left it, since every edit can move the
    // offsets.
    for (const auto& [key, value] : values) {
        // One unfit value refuses the whole set, and as only a copy in memory was edited, nothing
        // is half written.
        if (holdsLineBreak(value))
            return std::nullopt;
        text = withValue(std::move(text), section, key, contents.valueFromUtf8(value));
    }
    contents.setText(std::move(text));
    // Text that would not come back the same from the file's encoding is refused; writeStrings
    // reports this as Unencodable.
    if (!contents.readsBackAsWritten())
        return std::nullopt;
    return contents.fileBytes();
}

void ProfileFile::writeStrings(std::string_view section, const Values& values, CommitGate* gate) const
{
    // Stays Other when something that is not a FileError is thrown, as the last handler leaves it
    // alone.
    FileProblem problem = FileProblem::Other;
    try {
        // The file is read afresh for each write, so entries that are not being set keep what is
        // on the disk now.
        if (const auto bytes = withStrings(currentBytes(m_path), section, values)) {
            atomicfile::replace(m_path, *bytes, gate);
            return;
        }
        problem = FileProblem::Unencodable;
    } catch (const FileError& error) {
        problem = error.problem();
    } catch (const std::exception&) {}
    // Success has returned by now, so each kind of failure ends here, under one message with its
    // own problem.
    throw FileWriteError(problem, "Unable to write to " + pathtext::utf8(m_path));
}

void ProfileFile::createIfMissing(std::string_view bytes) const
{
    std::error_code error;
    // Links are not followed, so a link that leads nowhere counts as present and is left alone.
    // Where the path cannot be examined the type is not not_found either, and nothing is created.
    if (std::filesystem::symlink_status(m_path, error).type() != std::filesystem::file_type::not_found)
        return;
    try {
        // Makes the last folder alone and accepts one that exists; if the folder above it is
        // missing too, this throws and is reported below.
        std::filesystem::create_directory(m_path.parent_path());
        atomicfile::replace(m_path, bytes);
    } catch (const FileError& failure) {
        throw FileWriteError(failure.problem(), "Unable to write to " + pathtext::utf8(m_path));
    } catch (const std::filesystem::filesystem_error& failure) {
        throw FileWriteError(fileproblem::fromErrorCode(failure.code()),
                             "Unable to write to " + pathtext::utf8(m_path));
    }
}
