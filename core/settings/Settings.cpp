#include "core/settings/Settings.h"

#include "core/io/RegularFile.h"
#include "core/settings/ProfileFile.h"
#include "core/settings/SettingsKeys.h"
#include "core/text/IntegerText.h"

#include <utility>

namespace {

constexpr std::string_view section = "canshu";
// No value holds a line break: a key that reads as one is absent.
constexpr std::string_view absent = "\n";

} // namespace

Settings::Settings(std::filesystem::path path, std::string contents, FileProblem problem, Stage stage)
    : m_path(std::move(path)), bytes(std::move(contents)), m_problem(problem), m_stage(stage)
{}

Settings Settings::load(const std::filesystem::path& path, std::string_view shipped)
{
    regularfile::Contents contents = regularfile::read(path, ProfileFile::maxFileBytes);
    if (contents.problem == FileProblem::None)
        return Settings(path, std::move(contents.bytes));
    if (contents.problem != FileProblem::Missing)
        return Settings(path, std::string(shipped), contents.problem, Stage::Reading);
    try {
        ProfileFile(path).createIfMissing(shipped);
        return Settings(path, std::string(shipped));
    } catch (const FileWriteError& error) {
        return Settings(path, std::string(shipped), error.problem(), Stage::Making);
    }
}

std::string Settings::read(std::string_view key) const
{
    return ProfileFile::readStringIn(bytes, section, key, key);
}

std::int32_t Settings::readNumber(std::string_view key) const
{
    return integertext::toInt32(read(key));
}

bool Settings::holds(std::string_view key) const
{
    return ProfileFile::readStringIn(bytes, section, key, absent) != absent;
}

std::optional<std::string> Settings::unusableKey(const DateTimeFormat& forms) const
{
    namespace keys = settingskeys;
    for (const char* key : keys::savingOrder) {
        if (!holds(key))
            return key;
        const std::string_view name = key;
        try {
            if (name == keys::endDate)
                forms.readDate(read(key));
            else if (name == keys::endTime)
                forms.readTime(read(key));
            else if (name != keys::titleText && name != keys::endText && name != keys::titleFontName &&
                     name != keys::countdownFontName)
                readNumber(key);
        } catch (const std::exception&) {
            return key;
        }
    }
    return std::nullopt;
}
