/*
 * Checks Settings from two sides: loading from a path, where the shipped bytes stand in for a file
 * that is missing or can't be used, and judging contents handed straight to the constructor. The
 * load tests prepare a temporary folder first, then look at the problem, the stage and the title
 * that result. The others vary one complete set of twelve keys, or a few lines, and ask which keys
 * are held, usable or loadable and how a value reads.
 */
#include "core/settings/Settings.h"
#include "support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>

#ifndef _WIN32
#include <sys/stat.h>
#endif

namespace {

// Its title differs from the "own" that the prepared files hold, so reading biaoti_text alone
// tells which source was used.
constexpr std::string_view shipped = "[canshu]\r\nbiaoti_text=shipped\r\n";

struct LoadCase {
    const char* name;
    // Puts the folder into the state under test; it gets an empty temporary folder, without zy,
    // and must run before the load.
    std::function<void(const TemporaryFolder&)> prepare;
    FileProblem problem;
    // The step the load had reached: Making when zy can't be created, Reading in the other cases,
    // even when the file was absent and had to be made.
    Settings::Stage stage;
    const char* title;
};

class SettingsLoad : public testing::TestWithParam<LoadCase> {};

} // namespace

// What stands at the settings path decides whose settings show; none of it blocks or is read
// past the bound.
TEST_P(SettingsLoad, GivesTheFilesOwnOrTheShippedAndWhy)
{
    const TemporaryFolder folder;
    GetParam().prepare(folder);
    const Settings settings = Settings::load(folder / "zy" / "opt.ini", shipped);
    EXPECT_EQ(settings.problem(), GetParam().problem);
    EXPECT_EQ(settings.stage(), GetParam().stage);
    EXPECT_EQ(settings.read("biaoti_text"), GetParam().title);
}

INSTANTIATE_TEST_SUITE_P(
    States, SettingsLoad,
    testing::Values(
        LoadCase{"AFile",
                 [](const TemporaryFolder& folder) {
                     std::filesystem::create_directory(folder / "zy");
                     writeBytes(folder / "zy" / "opt.ini", "[canshu]\r\nbiaoti_text=own\r\n");
                 },
                 FileProblem::None, Settings::Stage::Reading, "own"},
        LoadCase{"NoFileIsMade", [](const TemporaryFolder&) {}, FileProblem::None, Settings::Stage::Reading, "shipped"},
        LoadCase{"AFolderOfItsName",
                 [](const TemporaryFolder& folder) { std::filesystem::create_directories(folder / "zy" / "opt.ini"); },
                 FileProblem::NotAFile, Settings::Stage::Reading, "shipped"},
        LoadCase{"ZyAFile", [](const TemporaryFolder& folder) { writeBytes(folder / "zy", "not a folder"); },
                 FileProblem::NoFolder, Settings::Stage::Making, "shipped"},
        LoadCase{"LargerThanAnySettingsFile",
                 [](const TemporaryFolder& folder) {
                     std::filesystem::create_directory(folder / "zy");
                     writeBytes(folder / "zy" / "opt.ini", "[canshu]\r\nbiaoti_text=own\r\n");
                     // Grows the file to 65537 bytes, one more than 64 KiB. Its start is still a
                     // valid title, so a load that merely stopped reading at the bound would show
                     // "own"; "shipped" proves that the file is refused as a whole.
                     std::filesystem::resize_file(folder / "zy" / "opt.ini", (64 << 10) + 1);
                 },
                 FileProblem::TooLarge, Settings::Stage::Reading, "shipped"}
#ifndef _WIN32
        ,
        LoadCase{"AFifo",
                 [](const TemporaryFolder& folder) {
                     std::filesystem::create_directory(folder / "zy");
                     // Opening a pipe for reading normally waits for a writer, and none comes
                     // here, so a load that simply opened the path would hang the test.
                     mkfifo((folder / "zy" / "opt.ini").c_str(), 0600);
                 },
                 FileProblem::NotAFile, Settings::Stage::Reading, "shipped"},
        LoadCase{"ALinkToADevice",
                 [](const TemporaryFolder& folder) {
                     std::filesystem::create_directory(folder / "zy");
                     // The link has to be followed to see that its target is a device; reading
                     // that would give zeros without end.
                     std::filesystem::create_symlink("/dev/zero", folder / "zy" / "opt.ini");
                 },
                 FileProblem::NotAFile, Settings::Stage::Reading, "shipped"}
#endif
        ),
    [](const testing::TestParamInfo<LoadCase>& param) { return param.param.name; });

TEST(Settings, TheMissingFileIsMadeFromTheShippedBytes)
{
    const TemporaryFolder folder;
    // The returned settings are dropped because only the file left on disk matters. Neither zy nor
    // opt.ini exists beforehand, so the load has to create both.
    Settings::load(folder / "zy" / "opt.ini", shipped);
    EXPECT_EQ(readBytes(folder / "zy" / "opt.ini"), shipped);
}

TEST(Settings, AKeyIsHeldOrAbsent)
{
    // An empty value and one that is no number both count as held: holds asks only whether the key
    // is there. That sets an empty value apart from an absent key, which reads as its own name.
    const Settings settings("opt.ini", "[canshu]\r\nbiaoti_size=\r\nbiaoti_top=abc\r\n");
    EXPECT_TRUE(settings.holds("biaoti_size"));
    EXPECT_TRUE(settings.holds("biaoti_top"));
    EXPECT_FALSE(settings.holds("biaoti_text"));
    EXPECT_EQ(settings.read("biaoti_text"), "biaoti_text");
}

// A file is applied whole or not at all: one caught half-written lacks its last keys or holds a
// value cut short.
TEST(Settings, TheFirstKeyThatCannotBeAppliedIsNamed)
{
    // Every value here is usable, including the empty face names and end text and the negative
    // color. The cases below each spoil this text in one place, so the key named can be traced to
    // that change.
    const std::string whole = "[canshu]\r\nbiaoti_text=距离高考\r\nbiaoti_size=72\r\nbiaoti_color=255\r\n"
                              "biaoti_fontname=\r\nbiaoti_top=150\r\nshijian_size=48\r\nshijian_color=-1\r\n"
                              "shijian_fontname=黑体\r\nshijian_top=500\r\nbiaoti_endtext=\r\n"
                              "shijian_1end=2027/6/7\r\nshijian_2end=9:00:00\r\n";
    // Cutting at shijian_top also loses the three keys after it, yet only the first is named.
    // Dropping the last 7 bytes takes "00:00" and the line end, so shijian_2end is left as "9:", a
    // value cut short. No key at all means the whole set can be applied.
    const struct {
        std::string bytes;
        std::optional<std::string> key;
    } cases[] = {
        {whole, std::nullopt},
        {whole.substr(0, whole.find("shijian_top")), "shijian_top"},
        {whole.substr(0, whole.size() - 7), "shijian_2end"},
        {"[canshu]\r\nbiaoti_text=x\r\n", "biaoti_size"},
        {whole + "biaoti_size=大\r\n", std::nullopt}, // the first of two keys counts
        {std::string(whole).replace(whole.find("=255"), 4, "=red"), "biaoti_color"},
        {std::string(whole).replace(whole.find("2027/6/7"), 8, "2027/13/45"), "shijian_1end"},
        {std::string(whole).replace(whole.find("2027/6/7"), 8, "1500/1/1"), "shijian_1end"}, // before the picker's days
        {"", "biaoti_text"},
    };
    const DateTimeFormat forms{DateTimeForms{}};
    for (const auto& [bytes, key] : cases)
        EXPECT_EQ(Settings("opt.ini", bytes).unusableKey(forms), key) << bytes;
}

// The start fills the editors in its own order and stops at the first value an editor refuses;
// an absent key stops it only where its name is no value for its editor.
TEST(Settings, TheEditorsAreFilledUpToTheFirstRefusedValue)
{
    const std::string whole = "[canshu]\r\nbiaoti_text=距离高考\r\nbiaoti_size=72\r\nbiaoti_color=255\r\n"
                              "biaoti_fontname=\r\nbiaoti_top=150\r\nshijian_size=48\r\nshijian_color=-1\r\n"
                              "shijian_fontname=黑体\r\nshijian_top=500\r\nbiaoti_endtext=\r\n"
                              "shijian_1end=2027/6/7\r\nshijian_2end=9:00:00\r\n";
    // Changes the first match in a copy of the whole text. The searched text must occur in it,
    // since replace throws when find gives npos.
    const auto replaced = [&](std::string_view from, std::string_view to) {
        return std::string(whole).replace(whole.find(from), from.size(), to);
    };
    // The count is of keys filled before the refusal, in the start's order and not the file's:
    // biaoti_color is third in the file, but a bad one gives 5, so it is filled sixth, while
    // biaoti_top gives 2 and is third. Losing biaoti_endtext still gives 12, because its name is a
    // valid text. An empty file gives 1 for the same reason: biaoti_text passes with its name, and
    // the next key is refused.
    const struct {
        std::string bytes;
        std::size_t loadable;
    } cases[] = {
        {whole, 12},
        {replaced("biaoti_top=150", "biaoti_top=高"), 2},
        {replaced("shijian_color=-1", "shijian_color=red"), 6},
        {replaced("biaoti_color=255", "biaoti_color=red"), 5},
        {replaced("shijian_2end=9:00:00", "shijian_2end=9点"), 11},
        {replaced("2027/6/7", "1600/12/31"), 10},
        {replaced("2027/6/7", "1601/1/1"), 12},
        {replaced("biaoti_endtext=", "other="), 12},
        {"[canshu]\r\nbiaoti_text=x\r\n", 1},
        {"", 1},
    };
    const DateTimeFormat forms{DateTimeForms{}};
    for (const auto& [bytes, loadable] : cases)
        EXPECT_EQ(Settings("opt.ini", bytes).keysLoadable(forms), loadable) << bytes;
}

// A line in the file's other 8-bit encoding is read both ways, the file's own reading first; one
// in the file's own, once.
TEST(Settings, ALineInTheOtherEncodingIsReadBothWays)
{
    // These bytes can't be UTF-8, as B5 never starts a character, so one such line makes an
    // unmarked file code page 936.
    const std::string gbk = "\xB5\xB9\xBC\xC6\xCA\xB1"; // 倒计时
    // In the first case the title settles the file as code page 936 and leaves the folder's line
    // as the odd one in UTF-8; in the second the mark settles UTF-8 and the line is the odd one.
    // An ASCII value is the same in both encodings and is listed once. An absent key gives no
    // reading, not its name as read does.
    const struct {
        std::string bytes;
        std::size_t count;
        std::string other;
    } cases[] = {
        {"[canshu]\r\nbiaoti_text=" + gbk + "\r\ngongxiang_mulu=/mnt/倒计时\r\n", 2, "/mnt/倒计时"},
        {"\xEF\xBB\xBF[canshu]\r\ngongxiang_mulu=/mnt/" + gbk + "\r\n", 2, "/mnt/倒计时"},
        {"[canshu]\r\ngongxiang_mulu=/mnt/" + gbk + "\r\n", 1, ""},
        {"[canshu]\r\ngongxiang_mulu=/mnt/share\r\n", 1, ""},
        {"[canshu]\r\n", 0, ""},
    };
    for (const auto& [bytes, count, other] : cases) {
        const std::vector<std::string> readings = Settings("opt.ini", bytes).readings("gongxiang_mulu");
        // Stops the test on a wrong count, since the checks below index into the list.
        ASSERT_EQ(readings.size(), count) << bytes;
        if (count == 2) {
            EXPECT_EQ(readings[1], other) << bytes;
        }
        if (count > 0) {
            EXPECT_EQ(readings[0], Settings("opt.ini", bytes).read("gongxiang_mulu")) << bytes;
        }
    }
}
