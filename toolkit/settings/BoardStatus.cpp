/*
 * Turns a board's status into key=value lines and back, both through one table that pairs each key
 * with a member, so a key added there is written and read alike. text() flattens line breaks
 * inside values; fromText() passes over lines it cannot use, and a member without a line stays
 * empty.
 */
#include "toolkit/settings/BoardStatus.h"

#include <array>
#include <utility>

namespace {

constexpr std::size_t maxValueBytes = 500;

using Field = std::pair<const char*, std::string BoardStatus::*>;
constexpr std::array<Field, 10> fields{{
    {"banji", &BoardStatus::className},
    {"jisuanji", &BoardStatus::computer},
    {"banben", &BoardStatus::version},
    {"laiyuan", &BoardStatus::source},
    {"gongxiang_shijian", &BoardStatus::sharedFileTime},
    {"cuowu", &BoardStatus::mistake},
    {"pingmu", &BoardStatus::screen},
    {"shizhong", &BoardStatus::clock},
    {"qidong", &BoardStatus::started},
    {"xieru", &BoardStatus::written},
}};

// A value is one line.
std::string oneLine(std::string value)
{
    // A CRLF becomes two spaces, which keeps a value from starting a line that would be read as
    // another key.
    for (char& c : value) {
        if (c == '\r' || c == '\n')
            c = ' ';
    }
    return value;
}

} // namespace

std::string BoardStatus::text() const
{
    std::string text;
    for (const auto& [key, member] : fields)
        text += std::string(key) + "=" + oneLine(this->*member) + "\r\n";
    return text;
}

BoardStatus BoardStatus::fromText(std::string_view text)
{
    BoardStatus status;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        if (line.ends_with('\r'))
            line.remove_suffix(1);
        const std::size_t equals = line.find('=');
        // Only the first = divides, so a value may hold more of them; one of exactly 500 bytes is
        // still taken.
        if (equals == std::string_view::npos || line.size() - equals - 1 > maxValueBytes)
            continue;
        for (const auto& [key, member] : fields) {
            if (line.substr(0, equals) == key)
                status.*member = std::string(line.substr(equals + 1));
        }
    }
    return status;
}
