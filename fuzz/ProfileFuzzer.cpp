// Any file, any key of ours, any plain value: after the write the key reads back as written, and
// the write changed one line of the file's text, or added lines, and nothing else; or the write
// was refused. The text is compared in the form the profile rules see, so that a UTF-16 file is
// compared by its characters. Reading and writing go through the program's own rules on the
// file's bytes in memory: the file itself adds nothing to fuzz, and would cost most of each run.
#include "core/settings/ProfileFile.h"
#include "core/settings/ProfileText.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

const char* const keys[] = {
    "biaoti_text",   "biaoti_size",      "biaoti_color", "biaoti_fontname", "biaoti_top",   "shijian_size",
    "shijian_color", "shijian_fontname", "shijian_top",  "biaoti_endtext",  "shijian_1end", "BIAOTI_TOP",
};

// Printable ASCII without quotes: reading drops blanks around a value and a pair of quotes.
std::string plainValue(const std::uint8_t* data, std::size_t size)
{
    std::string value;
    value.reserve(size);
    for (std::size_t i = 0; i < size; ++i) {
        const char c = static_cast<char>(33 + data[i] % 94);
        value += c == '"' || c == '\'' ? 'q' : c;
    }
    return value;
}

void check(bool condition)
{
    if (!condition)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 2)
        return 0;
    const char* key = keys[data[0] % std::size(keys)];
    const std::size_t valueLength = std::min<std::size_t>(data[1] % 64, size - 2);
    const std::string value = plainValue(data + 2, valueLength);
    const std::string_view file(reinterpret_cast<const char*>(data + 2 + valueLength), size - 2 - valueLength);

    const auto written = ProfileFile::withStrings(file, "canshu", {{key, value}});
    if (!written)
        return 0;
    check(ProfileFile::readStringIn(*written, "canshu", key, "<absent>") == value);

    const ProfileText original = ProfileText::fromFileBytes(file);
    check(original.fileBytes() == file);
    const std::string& before = original.text();
    const std::string after = ProfileText::fromFileBytes(*written).text();
    std::size_t prefix = 0;
    while (prefix < before.size() && prefix < after.size() && before[prefix] == after[prefix])
        ++prefix;
    std::size_t suffix = 0;
    while (suffix < before.size() - prefix && suffix < after.size() - prefix &&
           before[before.size() - 1 - suffix] == after[after.size() - 1 - suffix])
        ++suffix;
    // What the write took away lies within one line.
    const std::string_view removed = std::string_view(before).substr(prefix, before.size() - prefix - suffix);
    check(removed.find_first_of("\r\n") == std::string_view::npos);
    return 0;
}
