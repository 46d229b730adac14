#include "core/settings/SettingsWatch.h"
#include "support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <vector>

#ifndef _WIN32
#include <sys/stat.h>
#endif

namespace fs = std::filesystem;

namespace {

const std::string good = "[canshu]\r\nbiaoti_text=t\r\nbiaoti_size=1\r\nbiaoti_color=1\r\nbiaoti_fontname=\r\n"
                         "biaoti_top=1\r\nshijian_size=1\r\nshijian_color=1\r\nshijian_fontname=\r\nshijian_top=1\r\n"
                         "biaoti_endtext=\r\nshijian_1end=2031/6/7\r\nshijian_2end=9:00:00\r\n";

void writeFile(const fs::path& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

std::string readFile(const fs::path& path)
{
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// A board's zy, naming a shared folder beside it.
class SharedBoard : public testing::Test {
protected:
    SharedBoard()
    {
        fs::create_directories(folder / "zy");
        fs::create_directories(shared);
        const std::u8string name = shared.u8string();
        writeFile(folder / "zy" / "opt.ini", "[canshu]\r\ngongxiang_mulu=" + std::string(name.begin(), name.end()));
        writeFile(shared / "opt.ini", good);
    }

    SettingsPlace place() const
    {
        return SettingsPlace(Settings(folder / "zy" / "opt.ini", readFile(folder / "zy" / "opt.ini")));
    }

    const TemporaryFolder folder;
    const fs::path shared = folder / "share";
    const fs::path copies = folder / "zy" / "gongxiang";
    const DateTimeFormat forms{DateTimeForms{}};
    const SettingsWatch::Judge canBeShown = [this](const Settings& settings) { return !settings.unusableKey(forms); };
};

} // namespace

// The picture's copy follows the shared folder's: made, kept while unchanged, replaced, removed.
TEST_F(SharedBoard, ThePictureIsCopiedAsTheFolderHoldsIt)
{
    SettingsWatch watch(place(), canBeShown, "");
    writeFile(shared / u8"背景.jpg", "first");
    EXPECT_TRUE(watch.look().picturesChanged);
    EXPECT_EQ(readFile(copies / u8"背景.jpg"), "first");
    EXPECT_EQ(fs::last_write_time(copies / u8"背景.jpg"), fs::last_write_time(shared / u8"背景.jpg"));
    EXPECT_FALSE(watch.look().picturesChanged);

    writeFile(shared / u8"背景.jpg", "second, longer");
    EXPECT_TRUE(watch.look().picturesChanged);
    EXPECT_EQ(readFile(copies / u8"背景.jpg"), "second, longer");

    fs::remove(shared / u8"背景.jpg");
    EXPECT_TRUE(watch.look().picturesChanged);
    EXPECT_FALSE(fs::exists(copies / u8"背景.jpg"));
}

// A folder out of reach leaves the copies as they are, for the next start.
TEST_F(SharedBoard, AFolderOutOfReachLeavesTheCopies)
{
    writeFile(shared / u8"背景.png", "picture");
    SettingsWatch watch(place(), canBeShown, "");
    EXPECT_TRUE(watch.look().settings);
    fs::rename(shared, folder / "away");
    const SettingsWatch::Seen seen = watch.look();
    EXPECT_FALSE(seen.settings);
    EXPECT_FALSE(seen.picturesChanged);
    EXPECT_EQ(readFile(copies / u8"背景.png"), "picture");
    EXPECT_EQ(readFile(copies / "opt.ini"), good);
}

#ifndef _WIN32
// A pipe of the picture's name would wait for a writer for good.
TEST_F(SharedBoard, OnlyFilesAreCopied)
{
    ASSERT_EQ(mkfifo((shared / u8"背景.jpg").c_str(), 0600), 0);
    SettingsWatch watch(place(), canBeShown, "");
    watch.look();
    EXPECT_FALSE(fs::exists(copies / u8"背景.jpg"));
}
#endif

// A start without the folder: the last good copy, the local settings, the shipped ones.
TEST_F(SharedBoard, AStartWithoutTheFolderTakesTheBestStandIn)
{
    const Settings local(folder / "zy" / "opt.ini", readFile(folder / "zy" / "opt.ini"));
    const std::string shipped = "[canshu]\r\nbiaoti_text=shipped\r\n";
    EXPECT_EQ(SettingsWatch::standIn(place(), local, shipped, canBeShown).read("biaoti_text"), "shipped");
    const Settings complete(local.path(), good);
    EXPECT_EQ(SettingsWatch::standIn(place(), complete, shipped, canBeShown).path(), local.path());
    fs::create_directories(copies);
    writeFile(copies / "opt.ini", good.substr(0, 100));
    EXPECT_EQ(SettingsWatch::standIn(place(), local, shipped, canBeShown).read("biaoti_text"), "shipped");
    writeFile(copies / "opt.ini", good);
    EXPECT_EQ(SettingsWatch::standIn(place(), local, shipped, canBeShown).path(), copies / "opt.ini");
}

// Only the picture a board would show is copied: of several names of it the plainest, and nothing of
// one larger than a picture can be (a sparse file of a gigabyte takes a few kilobytes on the share).
TEST_F(SharedBoard, OnlyThePictureShownIsCopied)
{
    for (const char8_t* name : {u8"背景.jpg.jpg", u8"背景.bmp", u8"背景.PNG"})
        writeFile(shared / name, "picture");
    SettingsWatch watch(place(), canBeShown, "");
    EXPECT_TRUE(watch.look().picturesChanged);
    std::vector<fs::path> copied;
    for (const fs::directory_entry& entry : fs::directory_iterator(copies))
        copied.push_back(entry.path().filename());
    std::sort(copied.begin(), copied.end());
    EXPECT_EQ(copied, (std::vector<fs::path>{"opt.ini", u8"背景.PNG"}));

    for (const fs::directory_entry& entry : fs::directory_iterator(shared))
        if (entry.path().filename() != "opt.ini")
            fs::remove(entry.path());
    writeFile(shared / u8"背景.png", "");
    fs::resize_file(shared / u8"背景.png", std::uintmax_t{1} << 30);
    EXPECT_TRUE(watch.look().picturesChanged);
    EXPECT_FALSE(fs::exists(copies / u8"背景.png"));
    EXPECT_FALSE(fs::exists(copies / u8"背景.png.part"));
    EXPECT_FALSE(fs::exists(copies / u8"背景.bmp"));
}

// A copy that failed (the board's disk, the share) is made at a later look, the picture unchanged.
TEST_F(SharedBoard, AFailedCopyIsTriedAgain)
{
    writeFile(shared / u8"背景.jpg", "picture");
    fs::create_directories(copies / u8"背景.jpg.part" / "in the way");
    SettingsWatch watch(place(), canBeShown, "");
    watch.look();
    EXPECT_FALSE(fs::exists(copies / u8"背景.jpg"));
    fs::remove_all(copies / u8"背景.jpg.part");
    EXPECT_TRUE(watch.look().picturesChanged);
    EXPECT_EQ(readFile(copies / u8"背景.jpg"), "picture");
}
