#include "toolkit/settings/SettingsWatch.h"
#include "support/TemporaryFolder.h"

#include <QTest>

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

using Pictures = std::optional<std::vector<fs::path>>;

} // namespace

// A board's zy, naming a shared folder beside it, or none.
class SettingsWatchTest : public QObject {
    Q_OBJECT

private:
    std::optional<TemporaryFolder> folder;
    fs::path shared;
    fs::path copies;
    const DateTimeFormat forms{DateTimeForms{}};
    const SettingsWatch::Judge canBeShown = [this](const Settings& settings) { return !settings.unusableKey(forms); };

    Settings local() const { return Settings::fromFile(*folder / "zy" / "opt.ini").value(); }
    SettingsPlace place() const { return SettingsPlace(local()); }
    SettingsWatch watch() const { return SettingsWatch(place(), canBeShown, ""); }

private slots:
    void init()
    {
        folder.emplace();
        shared = *folder / "share";
        copies = *folder / "zy" / "gongxiang";
        fs::create_directories(*folder / "zy");
        fs::create_directories(shared);
        const std::u8string name = shared.u8string();
        writeFile(*folder / "zy" / "opt.ini", "[canshu]\r\ngongxiang_mulu=" + std::string(name.begin(), name.end()));
        writeFile(shared / "opt.ini", good);
    }

    void cleanup() { folder.reset(); }

    // The picture's copy follows the shared folder's: made, kept while unchanged, replaced,
    // removed; what is shown is the copy.
    void thePictureIsCopiedAsTheFolderHoldsIt()
    {
        SettingsWatch watch = this->watch();
        writeFile(shared / u8"背景.jpg", "first");
        QCOMPARE(watch.look().pictures, Pictures({copies / u8"背景.jpg"}));
        QCOMPARE(readFile(copies / u8"背景.jpg"), std::string("first"));
        QVERIFY(fs::last_write_time(copies / u8"背景.jpg") == fs::last_write_time(shared / u8"背景.jpg"));
        QCOMPARE(watch.look().pictures, Pictures());

        // A change is taken once a look finds it as the one before did.
        writeFile(shared / u8"背景.jpg", "second, longer");
        QCOMPARE(watch.look().pictures, Pictures());
        QCOMPARE(watch.look().pictures, Pictures({copies / u8"背景.jpg"}));
        QCOMPARE(readFile(copies / u8"背景.jpg"), std::string("second, longer"));

        fs::remove(shared / u8"背景.jpg");
        QCOMPARE(watch.look().pictures, Pictures());
        QCOMPARE(watch.look().pictures, Pictures(std::vector<fs::path>{}));
        QVERIFY(!fs::exists(copies / u8"背景.jpg"));
    }

    // A picture copied slowly into the share changes from look to look: it is waited for, and the
    // picture shown stays, until a look finds it as the last one did.
    void aPictureStillBeingWrittenIsWaitedFor()
    {
        SettingsWatch watch = this->watch();
        writeFile(shared / u8"背景.jpg", "old");
        QCOMPARE(watch.look().pictures, Pictures({copies / u8"背景.jpg"}));
        QCOMPARE(watch.look().pictures, Pictures());
        for (const char* piece : {"n", "ne", "new", "new, whole"}) {
            writeFile(shared / u8"背景.jpg", piece);
            QCOMPARE(watch.look().pictures, Pictures());
            QCOMPARE(readFile(copies / u8"背景.jpg"), std::string("old"));
        }
        QCOMPARE(watch.look().pictures, Pictures({copies / u8"背景.jpg"}));
        QCOMPARE(readFile(copies / u8"背景.jpg"), std::string("new, whole"));
    }

    // Beside the program the pictures are shown from where they are: all of them at the first
    // look, and again as they change.
    void localPicturesAreGivenAtTheFirstLookAndAsTheyChange()
    {
        writeFile(*folder / "zy" / "opt.ini", good);
        writeFile(*folder / "zy" / u8"背景.png", "picture");
        SettingsWatch watch(place(), canBeShown, good);
        QCOMPARE(watch.look().pictures, Pictures({*folder / "zy" / u8"背景.png"}));
        QCOMPARE(watch.look().pictures, Pictures());
        writeFile(*folder / "zy" / u8"背景.jpg", "picture");
        QCOMPARE(watch.look().pictures, Pictures());
        QCOMPARE(watch.look().pictures, Pictures({*folder / "zy" / u8"背景.jpg", *folder / "zy" / u8"背景.png"}));
        QVERIFY(!fs::exists(copies));
    }

    // A folder out of reach leaves the copies as they are, for the next start.
    void aFolderOutOfReachLeavesTheCopies()
    {
        writeFile(shared / u8"背景.png", "picture");
        SettingsWatch watch = this->watch();
        QVERIFY(watch.look().settings);
        fs::rename(shared, *folder / "away");
        const SettingsWatch::Seen seen = watch.look();
        QVERIFY(!seen.settings);
        QVERIFY(!seen.pictures);
        QCOMPARE(readFile(copies / u8"背景.png"), std::string("picture"));
        QCOMPARE(readFile(copies / "opt.ini"), good);
    }

    // A pipe of the picture's name would wait for a writer for good.
    void onlyFilesAreCopied()
    {
#ifdef _WIN32
        QSKIP("Windows has no named pipes in folders");
#else
        QCOMPARE(mkfifo((shared / u8"背景.jpg").c_str(), 0600), 0);
        SettingsWatch watch = this->watch();
        watch.look();
        QVERIFY(!fs::exists(copies / u8"背景.jpg"));
#endif
    }

    // A start without the folder: the last good copy, the local settings, the shipped ones.
    void aStartWithoutTheFolderTakesTheBestStandIn()
    {
        const SharedCopy copy(copies);
        const std::string shipped = "[canshu]\r\nbiaoti_text=shipped\r\n";
        QCOMPARE(copy.standIn(local(), shipped, canBeShown).read("biaoti_text"), std::string("shipped"));
        const Settings complete(local().path(), good);
        QCOMPARE(copy.standIn(complete, shipped, canBeShown).path(), local().path());
        fs::create_directories(copies);
        writeFile(copies / "opt.ini", good.substr(0, 100));
        QCOMPARE(copy.standIn(local(), shipped, canBeShown).read("biaoti_text"), std::string("shipped"));
        writeFile(copies / "opt.ini", good);
        QCOMPARE(copy.standIn(local(), shipped, canBeShown).path(), copies / "opt.ini");
    }

    // Only the picture a board would show is copied: of several names of it the plainest, and
    // nothing of one larger than a picture can be (a sparse file of a gigabyte takes a few
    // kilobytes on the share).
    void onlyThePictureShownIsCopied()
    {
        for (const char8_t* name : {u8"背景.jpg.jpg", u8"背景.bmp", u8"背景.PNG"})
            writeFile(shared / name, "picture");
        SettingsWatch watch = this->watch();
        QCOMPARE(watch.look().pictures, Pictures({copies / u8"背景.PNG"}));
        std::vector<fs::path> copied;
        for (const fs::directory_entry& entry : fs::directory_iterator(copies))
            copied.push_back(entry.path().filename());
        std::sort(copied.begin(), copied.end());
        QCOMPARE(copied, (std::vector<fs::path>{"opt.ini", u8"背景.PNG"}));

        for (const fs::directory_entry& entry : fs::directory_iterator(shared))
            if (entry.path().filename() != "opt.ini")
                fs::remove(entry.path());
        writeFile(shared / u8"背景.png", "");
        fs::resize_file(shared / u8"背景.png", std::uintmax_t{1} << 30);
        QCOMPARE(watch.look().pictures, Pictures());
        QCOMPARE(watch.look().pictures, Pictures(std::vector<fs::path>{}));
        QVERIFY(!fs::exists(copies / u8"背景.png"));
        QVERIFY(!fs::exists(copies / u8"背景.png.part"));
        QVERIFY(!fs::exists(copies / u8"背景.bmp"));
    }

    // A copy that failed (the board's disk, the share) is made at a later look, the picture
    // unchanged.
    void aFailedCopyIsTriedAgain()
    {
        writeFile(shared / u8"背景.jpg", "picture");
        fs::create_directories(copies / u8"背景.jpg.part" / "in the way");
        SettingsWatch watch = this->watch();
        watch.look();
        QVERIFY(!fs::exists(copies / u8"背景.jpg"));
        fs::remove_all(copies / u8"背景.jpg.part");
        QCOMPARE(watch.look().pictures, Pictures({copies / u8"背景.jpg"}));
        QCOMPARE(readFile(copies / u8"背景.jpg"), std::string("picture"));
    }
};

QTEST_GUILESS_MAIN(SettingsWatchTest)
#include "SettingsWatchTest.moc"
