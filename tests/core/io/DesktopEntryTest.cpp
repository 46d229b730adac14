/*
 * Checks how a program's path is written into the Exec line of a desktop entry and read back from
 * it. The table runs each path both ways, through execValue and then programOf, so the two must
 * stay each other's inverse. The remaining tests move a copied entry to a new place and look for a
 * program in an entry that has none.
 */
#include "core/io/DesktopEntry.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace {

std::string utf8(const std::filesystem::path& path)
{
    // u8string gives char8_t text in C++20, which does not compare with the plain strings used
    // here, so the bytes are copied over.
    const std::u8string text = path.u8string();
    return {text.begin(), text.end()};
}

std::filesystem::path fromUtf8(std::string_view text)
{
    // Going through char8_t makes the path read the bytes as UTF-8 on each system; plain char
    // would follow the code page on Windows.
    return std::filesystem::path(std::u8string(text.begin(), text.end()));
}

struct ProgramCase {
    const char* name;
    const char* program;
    const char* exec; // as the key file holds it
};

class DesktopEntryExec : public testing::TestWithParam<ProgramCase> {};

TEST_P(DesktopEntryExec, StartsTheProgramAsALauncherReadsIt)
{
    const ProgramCase& test = GetParam();
    EXPECT_EQ(desktopentry::execValue(fromUtf8(test.program)), test.exec);
    const std::string entry = std::string("[Desktop Entry]\nExec=") + test.exec + "\n";
    EXPECT_EQ(utf8(desktopentry::programOf(entry)), test.program);
}

// Two layers of escaping add up. In a\b the quoted argument doubles the backslash and the key file
// doubles both again, so the file holds four. A quote becomes two backslashes and the quote. A
// percent sign is doubled but needs no quotes around the path.
INSTANTIATE_TEST_SUITE_P(
    Paths, DesktopEntryExec,
    testing::Values(ProgramCase{"plain", "/home/kiosk/cd/ombrik-countdown", "/home/kiosk/cd/ombrik-countdown"},
                    ProgramCase{"blanksAndChinese", "/home/kiosk/高考 倒计时 (2027)/ombrik-countdown",
                                "\"/home/kiosk/高考 倒计时 (2027)/ombrik-countdown\""},
                    ProgramCase{"quoteDollarBacktick", "/b/a\"b$c`d/ombrik-countdown",
                                "\"/b/a\\\\\"b\\\\$c\\\\`d/ombrik-countdown\""},
                    ProgramCase{"backslash", "/b/a\\b/ombrik-countdown", "\"/b/a\\\\\\\\b/ombrik-countdown\""},
                    ProgramCase{"percent", "/b/100%/ombrik-countdown", "/b/100%%/ombrik-countdown"}),
    [](const auto& test) { return std::string(test.param.name); });

// The second group has an Exec of its own, which must come through unchanged.
const std::string copiedEntry = "[Desktop Entry]\n"
                                "Type=Application\n"
                                "Name=Ombrik 倒计时\n"
                                "Exec=/old/place/ombrik-countdown\n"
                                "Icon=/old/place/ombrik-countdown.png\n"
                                "\n"
                                "[Desktop Action Other]\n"
                                "Exec=/old/place/other\n";

TEST(DesktopEntry, APointedEntryNamesTheNewPlaceAndKeepsTheRest)
{
    const auto pointed = desktopentry::pointedAt(copiedEntry, "/new place/ombrik-countdown",
                                                 "/new place/ombrik-countdown.png");
    ASSERT_TRUE(pointed);
    EXPECT_EQ(*pointed,
              "[Desktop Entry]\n"
              "Type=Application\n"
              "Name=Ombrik 倒计时\n"
              "Exec=\"/new place/ombrik-countdown\"\n"
              "Icon=/new place/ombrik-countdown.png\n"
              "\n"
              "[Desktop Action Other]\n"
              "Exec=/old/place/other\n");
    EXPECT_EQ(utf8(desktopentry::programOf(*pointed)), "/new place/ombrik-countdown");
    // An entry that already names this place gives no value, so a caller can tell that nothing
    // needs writing.
    EXPECT_FALSE(desktopentry::pointedAt(*pointed, "/new place/ombrik-countdown", "/new place/ombrik-countdown.png"));
}

TEST(DesktopEntry, AnEntryWithoutExecNamesNoProgram)
{
    EXPECT_TRUE(desktopentry::programOf("[Desktop Entry]\nName=x\n[Other]\nExec=/x\n").empty());
}

} // namespace
