/*
 * Keeps one snapshot of a settings file's bytes and answers each question about a key by searching
 * those bytes again, so the answers agree with each other even if the file changes meanwhile. A
 * load that fails falls back to the shipped text and records the problem and its stage, while
 * fromFile gives nothing instead. Both checks over the keys rest on one test, which tries the
 * conversion an editor would need and takes an exception as a no.
 */
#include "core/settings/Settings.h"

#include "core/io/RegularFile.h"
#include "core/settings/ProfileFile.h"
#include "core/settings/SettingsKeys.h"
#include "core/text/IntegerText.h"
#include "core/time/DateTime.h"

#include <algorithm>
#include <utility>

namespace {

// No value holds a line break: a key that reads as one is absent.
constexpr std::string_view absent = "\n";

// Whether the key's editor can take `value`.
bool canBeEdited(const settingskeys::Key& key, const std::string& value, const DateTimeFormat& forms)
{
    using settingskeys::Kind;
    // The converted values are dropped; what counts is whether the conversion throws. A date must
    // also be pickable, so one that reads well can still be refused.
    try {
        switch (key.kind) {
        case Kind::Text:
        case Kind::Face: return true;
        case Kind::Number:
        case Kind::Color: integertext::toInt32(value); return true;
        case Kind::Date: return datetime::isPickable(forms.readDate(value));
        case Kind::Time: forms.readTime(value); return true;
        }
    } catch (const std::exception&) {
        // The editor would refuse it as it is.
    }
    return false;
}

} // namespace

Settings::Settings(std::filesystem::path path, std::string contents, FileProblem problem, Stage stage)
    : m_path(std::move(path)), bytes(std::move(contents)), m_problem(problem), m_stage(stage)
{}

Settings Settings::load(const std::filesystem::path& path, std::string_view shipped)
{
    regularfile::Contents contents = regularfile::read(path, ProfileFile::maxFileBytes);
    if (contents.problem == FileProblem::None)
        return Settings(path, std::move(contents.bytes));
    // Only a missing file is made. With any other problem, what stands at the path is left alone
    // and the shipped text is used in memory.
    if (contents.problem != FileProblem::Missing)
        return Settings(path, std::string(shipped), contents.problem, Stage::Reading);
    try {
        ProfileFile(path).createIfMissing(shipped);
        return Settings(path, std::string(shipped));
    } catch (const FileWriteError& error) {
        return Settings(path, std::string(shipped), error.problem(), Stage::Making);
    }
}

std::optional<Settings> Settings::fromFile(const std::filesystem::path& path)
{
    regularfile::Contents contents = regularfile::read(path, ProfileFile::maxFileBytes);
    if (contents.problem != FileProblem::None)
        return std::nullopt;
    return Settings(path, std::move(contents.bytes));
}

std::string Settings::read(std::string_view key) const
{
    // The key is its own default, so an absent key and one whose value equals its name look alike
    // here; holds() tells them apart.
    return ProfileFile::readStringIn(bytes, settingskeys::section, key, key);
}

std::int32_t Settings::readNumber(std::string_view key) const
{
    return integertext::toInt32(read(key));
}

std::vector<std::string> Settings::readings(std::string_view key) const
{
    return ProfileFile::readingsIn(bytes, settingskeys::section, key);
}

bool Settings::holds(std::string_view key) const
{
    return ProfileFile::readStringIn(bytes, settingskeys::section, key, absent) != absent;
}

std::optional<std::string> Settings::unusableKey(const DateTimeFormat& forms) const
{
    for (const settingskeys::Key& key : settingskeys::all) {
        // holds() is needed because an absent text or face key would otherwise pass, with its own
        // name as the value.
        if (!holds(key.name) || !canBeEdited(key, read(key.name), forms))
            return std::string(key.name);
    }
    return std::nullopt;
}

std::size_t Settings::keysLoadable(const DateTimeFormat& forms) const
{
    constexpr std::array loadingOrder = settingskeys::inLoadingOrder();
    const auto refused = std::find_if(loadingOrder.begin(), loadingOrder.end(), [&](const settingskeys::Key& key) {
        // Absence is not tested here: an absent text key passes with its name as the value, while
        // an absent number key stops the search, its name being no number. If the third key is
        // refused, the result is 2.
        return !canBeEdited(key, read(key.name), forms);
    });
    return static_cast<std::size_t>(refused - loadingOrder.begin());
}
