#include "core/text/ConvertError.h"
#include "core/settings/Settings.h"
#include "core/settings/SettingsFile.h"
#include "support/TemporaryFolder.h"

#include "core/text/Codepage936.h"

#include <gtest/gtest.h>

#include <random>

namespace {

// What the file holds now, as the program reads it.
Settings readBack(const SettingsFile& file)
{
    return Settings::fromFile(file.path()).value();
}

std::filesystem::path runningProgram()
{
#ifdef _WIN32
    return _wpgmptr; // the C runtime's own record of it
#else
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
    std::filesystem::current_path(workingFolder);
    EXPECT_EQ(path, program.parent_path() / "zy" / "opt.ini");
}

TEST(SettingsFile, AbsentKeysReadAsTheirOwnName)
{
    TemporaryFolder folder;
    writeBytes(folder / "opt.ini", "[canshu]\r\nbiaoti_size=\r\nbiaoti_top=100\r\n");
    const SettingsFile settings(folder / "opt.ini");
    EXPECT_EQ(readBack(settings).read("biaoti_text"), "biaoti_text");
    EXPECT_EQ(readBack(settings).readNumber("biaoti_top"), 100);

    const std::pair<const char*, const char*> failures[] = {
        {"biaoti_color", "'biaoti_color' is not a valid integer value"},
        {"biaoti_size", "'' is not a valid integer value"},
    };
    for (const auto& [key, message] : failures) {
        try {
            readBack(settings).readNumber(key);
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
    EXPECT_EQ(readBytes(folder / "opt.ini"),
              "[canshu]\r\nbiaoti_text=\xBE\xE0\xC0\xEB**\xB8\xDF\xBF\xBC\r\nbiaoti_top=100\r\n");
    EXPECT_EQ(readBack(settings).read("biaoti_text"), "距离**高考");
}

// The twelve keys as a save writes them, with the given title, end text and faces.
ProfileFile::Values savedSettings(const std::string& title, const std::string& endText, const std::string& face)
{
    return {
        {"biaoti_text", title}, {"biaoti_size", "100"},      {"biaoti_color", "65535"},     {"biaoti_fontname", face},
        {"biaoti_top", "56"},   {"shijian_size", "48"},      {"shijian_color", "16777215"}, {"shijian_fontname", face},
        {"shijian_top", "500"}, {"biaoti_endtext", endText}, {"shijian_1end", "2027/6/7"},  {"shijian_2end", "9:00:00"},
    };
}

// Code page 936 texts are often valid UTF-8 in two-byte characters: 实小 is CA B5 D0 A1, ʵС in UTF-8.
TEST(SettingsFile, Codepage936SavesOfValidUtf8BytesReadBackAsWritten)
{
    TemporaryFolder folder;
    const SettingsFile settings(folder / "opt.ini");
    for (const std::string face : {"", "Arial"}) {
        const ProfileFile::Values values = savedSettings("实小", "小学**时", face);
        settings.write(values);
        for (const auto& [key, value] : values)
            EXPECT_EQ(readBack(settings).read(key), value) << key << " with the face '" << face << "'";
    }
}

// Chinese texts of GB 2312's common characters (lead bytes B0 to F7), as UTF-8.
std::string chineseText(std::mt19937& random, int length)
{
    std::uniform_int_distribution<int> lead(0xB0, 0xF7);
    std::uniform_int_distribution<int> trail(0xA1, 0xFE);
    std::string text;
    while (length > 0) {
        const std::string character = codepage936::toUtf8(
            std::string{static_cast<char>(lead(random)), static_cast<char>(trail(random))});
        if (character == "\uFFFD") // one of the few empty places of the table
            continue;
        text += character;
        --length;
    }
    return text;
}

// Any save into a code page 936 file is read back as the text it was given, or refused and the
// file left as it was; never read back as other text.
TEST(SettingsFile, Codepage936SavesReadBackAsWrittenOrAreRefused)
{
    TemporaryFolder folder;
    const SettingsFile settings(folder / "opt.ini");
    std::mt19937 random(936);
    std::uniform_int_distribution<int> length(1, 12);
    int refused = 0;
    constexpr int rounds = 3000;
    for (int round = 0; round < rounds; ++round) {
        writeBytes(settings.path(), "[canshu]\r\n");
        const ProfileFile::Values values = savedSettings(chineseText(random, length(random)),
                                                         chineseText(random, length(random)), round % 2 ? "" : "Arial");
        try {
            settings.write(values);
        } catch (const FileWriteError&) {
            ++refused;
            ASSERT_EQ(readBytes(settings.path()), "[canshu]\r\n");
            continue;
        }
        for (const auto& [key, value] : values)
            ASSERT_EQ(readBack(settings).read(key), value) << key << " in round " << round;
    }
    // A refusal needs every byte of both texts to line up as UTF-8 with a character of three bytes.
    EXPECT_LT(refused, rounds / 100);
}

} // namespace
