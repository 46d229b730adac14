/*
 * Reads and rewrites the Exec and Icon lines of a desktop entry held as text. An Exec value has
 * layers: execValue quotes the path, doubles its percent signs and then doubles each backslash for
 * the key file. programOf takes them off from the outside in, the key file's escapes first, then
 * quotes and percent signs in one pass. Both it and pointedAt look only at lines under a [Desktop
 * Entry] header.
 */
#include "core/io/DesktopEntry.h"

#include <vector>

namespace {

// Paths in the entry are UTF-8 whatever the system's own code page.
std::string utf8(const std::filesystem::path& path)
{
    const std::u8string text = path.u8string();
    return {text.begin(), text.end()};
}

std::filesystem::path fromUtf8(std::string_view text)
{
    return std::filesystem::path(std::u8string(text.begin(), text.end()));
}

constexpr std::string_view reservedCharacters = " \t\n\"'\\<>~|&;$*?#()`";

// A key file's value: a backslash is written twice.
std::string keyFileValue(std::string_view text)
{
    std::string value;
    for (const char c : text) {
        if (c == '\\')
            value += '\\';
        value += c;
    }
    return value;
}

std::string withoutKeyFileEscapes(std::string_view value)
{
    std::string text;
    for (std::size_t i = 0; i < value.size(); ++i) {
        // A backslash that ends the value has nothing to escape and stays as it is.
        if (value[i] != '\\' || i + 1 == value.size()) {
            text += value[i];
            continue;
        }
        switch (value[++i]) {
        case 's': text += ' '; break;
        case 'n': text += '\n'; break;
        case 't': text += '\t'; break;
        case 'r': text += '\r'; break;
        // A doubled backslash becomes one, and an unknown escape loses its backslash.
        default: text += value[i];
        }
    }
    return text;
}

std::string firstArgument(std::string_view command)
{
    std::string argument;
    const bool quoted = command.starts_with('"');
    // Stops at the closing quote, or at the first space where the command is unquoted: "/opt/a
    // b/x" %U gives /opt/a b/x, and /opt/50%%/x %U gives /opt/50%/x.
    for (std::size_t i = quoted ? 1 : 0; i < command.size(); ++i) {
        const char c = command[i];
        if (quoted && c == '"')
            break;
        if (!quoted && c == ' ')
            break;
        if (quoted && c == '\\' && i + 1 < command.size())
            argument += command[++i];
        else if (c == '%' && i + 1 < command.size() && command[i + 1] == '%')
            argument += command[i++];
        else
            argument += c;
    }
    return argument;
}

std::vector<std::string_view> linesOf(std::string_view text)
{
    std::vector<std::string_view> lines;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        lines.push_back(text.substr(0, end));
        // A final line break yields no empty last line, so pointedAt, which ends each line with
        // one, can give back an unchanged entry byte for byte.
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    }
    return lines;
}

// The value of `key` in the entry's first group, [Desktop Entry]; none where it has none.
std::optional<std::string_view> valueOf(std::string_view entry, std::string_view key)
{
    // The key must begin the line and the equals sign must follow it at once, so looking for Exec
    // passes over a line such as ExecOther=x. The result is a view into the entry.
    bool inFirstGroup = false;
    for (const std::string_view line : linesOf(entry)) {
        if (line.starts_with('['))
            inFirstGroup = line == "[Desktop Entry]";
        else if (inFirstGroup && line.starts_with(key) && line.substr(key.size()).starts_with('='))
            return line.substr(key.size() + 1);
    }
    return std::nullopt;
}

} // namespace

namespace desktopentry {

std::string execValue(const std::filesystem::path& program)
{
    const std::string path = utf8(program);
    std::string command;
    // A percent sign is not among the reserved characters: it is doubled below, with or without
    // quotes.
    if (path.find_first_of(reservedCharacters) == std::string::npos) {
        command = path;
    } else {
        command = "\"";
        // Inside double quotes these four characters keep a meaning of their own unless a
        // backslash precedes them.
        for (const char c : path) {
            if (c == '"' || c == '`' || c == '$' || c == '\\')
                command += '\\';
            command += c;
        }
        command += '"';
    }
    // A single percent sign would start a field code such as %U.
    std::string doubledPercents;
    for (const char c : command)
        doubledPercents += c == '%' ? std::string("%%") : std::string(1, c);
    // Comes last, so that the backslashes added by the quoting are doubled too: /opt/a$b/50% is
    // first quoted as "/opt/a\$b/50%" and ends as "/opt/a\\$b/50%%".
    return keyFileValue(doubledPercents);
}

std::filesystem::path programOf(std::string_view entry)
{
    const std::optional<std::string_view> exec = valueOf(entry, "Exec");
    return exec ? fromUtf8(firstArgument(withoutKeyFileEscapes(*exec))) : std::filesystem::path();
}

std::optional<std::string> pointedAt(std::string_view entry, const std::filesystem::path& program,
                                     const std::filesystem::path& icon)
{
    const std::string exec = "Exec=" + execValue(program);
    const std::string iconLine = "Icon=" + keyFileValue(utf8(icon));
    std::string pointed;
    bool inFirstGroup = false;
    for (const std::string_view line : linesOf(entry)) {
        // Each header decides anew, so Exec and Icon lines in other groups, such as those of
        // actions, are copied as they stand.
        if (line.starts_with('['))
            inFirstGroup = line == "[Desktop Entry]";
        if (inFirstGroup && line.starts_with("Exec="))
            pointed += exec;
        else if (inFirstGroup && line.starts_with("Icon="))
            pointed += iconLine;
        else
            pointed += line;
        pointed += '\n';
    }
    if (pointed == entry)
        return std::nullopt;
    return pointed;
}

} // namespace desktopentry
