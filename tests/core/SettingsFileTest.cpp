/*
 * Checks the settings layer over the ini file: where the file lies, what absent keys give, and
 * which section and encoding a write uses.
 */
#include "core/ConvertError.h"
#include "core/SettingsFile.h"
#include "support/TemporaryFolder.h"

#include <gtest/gtest.h>

namespace {

std::filesystem::path runningProgram()
{
#ifdef _WIN32
    return _wpgmptr; // the C runtime's own record of it
#else
    // A symbolic link, which the caller resolves with canonical to get the program's real folder.
    return "/proc/self/exe";
#endif
}

TEST(SettingsFile, LivesInZyBesideTheProgramWhateverTheWorkingFolder)
{
    const auto program = std::filesystem::canonical(runningProgram());
    const auto workingFolder = std::filesystem::current_path();
    TemporaryFolder elsewhere;
    std::filesystem::current_path(elsewhere.path());
    const auto path = SettingsFile::defaultPath();
    // Restored before the check, so that a failure does not leave later tests in a folder about to
    // be deleted.
    std::filesystem::current_path(workingFolder);
    EXPECT_EQ(path, program.parent_path() / "zy" / "opt.ini");
}

TEST(SettingsFile, AbsentKeysReadAsTheirOwnName)
{
    TemporaryFolder folder;
    writeBytes(folder / "opt.ini", "[canshu]\r\nbiaoti_size=\r\nbiaoti_top=100\r\n");
    const SettingsFile settings(folder / "opt.ini");
    EXPECT_EQ(settings.read("biaoti_text"), "biaoti_text");
    EXPECT_EQ(settings.readNumber("biaoti_top"), 100);

    // An absent key reads as its own name, so the conversion fails on that name; a key present
    // with no value fails on the empty text.
    const std::pair<const char*, const char*> failures[] = {
        {"biaoti_color", "'biaoti_color' is not a valid integer value"},
        {"biaoti_size", "'' is not a valid integer value"},
    };
    for (const auto& [key, message] : failures) {
        try {
            settings.readNumber(key);
            ADD_FAILURE() << key;
        } catch (const ConvertError& error) {
            EXPECT_STREQ(error.what(), message);
        }
    }
}

TEST(SettingsFile, WritesIntoTheSectionCanshu)
{
    TemporaryFolder folder;
    const SettingsFile settings(folder / "opt.ini");
    settings.write({{"biaoti_text", "距离**高考"}, {"biaoti_top", "100"}});
    // A new file gets CRLF line breaks and code page 936 text, and the keys keep the order given.
    EXPECT_EQ(readBytes(folder / "opt.ini"), "[canshu]\r\nbiaoti_text=\xBE\xE0\xC0\xEB**\xB8\xDF\xBF\xBC\r\nbiaoti_top=100\r\n");
    EXPECT_EQ(settings.read("biaoti_text"), "距离**高考");
}

} // namespace
