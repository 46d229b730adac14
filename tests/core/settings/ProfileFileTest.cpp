/*
 * Checks how ProfileFile reads, changes and creates an ini settings file, mostly by comparing raw
 * bytes on disk. Tables of cases drive the reading rules, the layouts a write must keep, and the
 * writes that must fail; each case works in a temporary folder of its own. Failing writes are
 * checked for two things at once: the old contents are still there, and no extra file stands
 * beside them. The tests at the end use forks, locks, links and a file size limit to play out
 * crashes, simultaneous saves and a full disk, and are built only outside Windows.
 */
#include "core/settings/ProfileFile.h"
#include "support/TemporaryFolder.h"
#include "support/Utf16Bytes.h"

#include <gtest/gtest.h>

#include <functional>
#include <future>

#ifndef _WIN32
#include <csignal>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace {

struct ReadCase {
    const char* name;
    // A std::string rather than a C string, because one case holds a NUL byte in the middle.
    std::string contents;
    const char* key;
    std::string expected;
};

// GoogleTest finds this by the argument's type and prints the name; otherwise a failing case would
// be shown as a dump of the struct's bytes.
void PrintTo(const ReadCase& c, std::ostream* out)
{
    *out << c.name;
}

class ProfileRead : public testing::TestWithParam<ReadCase> {};

TEST_P(ProfileRead, FollowsTheProfileRules)
{
    TemporaryFolder folder;
    writeBytes(folder / "opt.ini", GetParam().contents);
    const ProfileFile file(folder / "opt.ini");
    // The default differs from each value in the table, so an absent key, which gives fallback,
    // can be told from an empty one, which gives an empty string.
    EXPECT_EQ(file.readString("canshu", GetParam().key, "fallback"), GetParam().expected);
}

// Only the first section of a name is searched, and in it the first line with the key wins: with
// [canshu] standing twice, a key in the second one gives the default. Names match in any case. One
// pair of equal quotes around a value is dropped and keeps the blanks inside it. Values come back
// in UTF-8, so the four bytes B8 DF BF BC of code page 936 read as 高考. NulBytes gives the length,
// 9 for the section line, 12 up to the equals sign and 4 for the rest, because a plain literal
// would end at the NUL.
INSTANTIATE_TEST_SUITE_P(
    Rules, ProfileRead,
    testing::Values(
        ReadCase{"Crlf", "[canshu]\r\nbiaoti_top=100\r\nbiaoti_size=80\r\n", "biaoti_size", "80"},
        ReadCase{"Lf", "[canshu]\nbiaoti_top=100\nbiaoti_size=80\n", "biaoti_top", "100"},
        ReadCase{"NoFinalLineBreak", "[canshu]\nbiaoti_top=100", "biaoti_top", "100"},
        ReadCase{"CarriageReturnsOnly", "[canshu]\rbiaoti_top=100\rbiaoti_size=80\r", "biaoti_size", "80"},
        ReadCase{"MixedLineBreaks", "[canshu]\r\nbiaoti_top=1\rbiaoti_size=2\nbiaoti_color=3", "biaoti_color", "3"},
        ReadCase{"CapitalKey", "[canshu]\nBIAOTI_TOP=7\n", "biaoti_top", "7"},
        ReadCase{"CapitalSection", "[CanShu]\nbiaoti_top=7\n", "biaoti_top", "7"},
        ReadCase{"BlanksDropped", "  [ canshu ]  \n\t biaoti_top \t=  7 8 \t\n", "biaoti_top", "7 8"},
        ReadCase{"EmptyValue", "[canshu]\nbiaoti_top=\n", "biaoti_top", ""},
        ReadCase{"KeyWithoutEquals", "[canshu]\nbiaoti_top\n", "biaoti_top", ""},
        ReadCase{"AbsentKey", "[canshu]\nbiaoti_size=80\n", "biaoti_top", "fallback"},
        ReadCase{"OtherSectionOnly", "[other]\nbiaoti_top=5\n[canshu]\nx=1\n", "biaoti_top", "fallback"},
        ReadCase{"KeyAfterNextSection", "[canshu]\nx=1\n[other]\nbiaoti_top=5\n", "biaoti_top", "fallback"},
        ReadCase{"KeyBeforeAnySection", "biaoti_top=5\n[canshu]\n", "biaoti_top", "fallback"},
        ReadCase{"FirstOfTwoKeys", "[canshu]\nbiaoti_top=1\nbiaoti_top=2\n", "biaoti_top", "1"},
        ReadCase{"FirstOfTwoSections", "[canshu]\na=1\n[canshu]\nbiaoti_top=2\n", "biaoti_top", "fallback"},
        ReadCase{"QuotesDropped", "[canshu]\nbiaoti_text=\" a b \"\n", "biaoti_text", " a b "},
        ReadCase{"SingleQuotesDropped", "[canshu]\nbiaoti_text='x'\n", "biaoti_text", "x"},
        ReadCase{"UnmatchedQuotesKept", "[canshu]\nbiaoti_text=\"x'\n", "biaoti_text", "\"x'"},
        ReadCase{"EqualsInValue", "[canshu]\nbiaoti_text=a=b\n", "biaoti_text", "a=b"},
        ReadCase{"Asterisks", "[canshu]\nbiaoti_text=a**b\n", "biaoti_text", "a**b"},
        ReadCase{"Chinese", "[canshu]\nbiaoti_text=\xB8\xDF\xBF\xBC\n", "biaoti_text", "高考"},
        ReadCase{"NulBytes", std::string("[canshu]\nbiaoti_text=a\0b\n", 25), "biaoti_text", std::string("a\0b", 3)},
        ReadCase{"CommentIsNoKey", "[canshu]\n;biaoti_top=1\n", "biaoti_top", "fallback"},
        ReadCase{"Empty", "", "biaoti_top", "fallback"}),
    [](const auto& test) { return std::string(test.param.name); });

TEST(ProfileFile, MissingFileGivesTheDefault)
{
    TemporaryFolder folder;
    EXPECT_EQ(ProfileFile(folder / "opt.ini").readString("canshu", "biaoti_text", "biaoti_text"), "biaoti_text");
    // Reading must not create the file.
    EXPECT_EQ(folder.entryCount(), 0u);
}

TEST(ProfileFile, LongValuesAreCutToWholeCharactersWithin2047Bytes)
{
    TemporaryFolder folder;
    const ProfileFile file(folder / "opt.ini");
    writeBytes(file.path(), "[canshu]\nlong=" + std::string(3000, 'a') + "\n");
    // 3,000 bytes are cut down to the first 2,047.
    EXPECT_EQ(file.readString("canshu", "long", ""), std::string(2047, 'a'));
    // 2,046 bytes and a Chinese character that would need bytes 2,047 and 2,048.
    writeBytes(file.path(),
               "[canshu]\nlong=" + std::string(2046, 'a') +
                   "\xB8\xDF"
                   "b\n");
    // Keeping byte 2,047 would leave half a character, so the cut falls before it.
    EXPECT_EQ(file.readString("canshu", "long", ""), std::string(2046, 'a'));
}

// The file's bytes before and after one call of writeStrings; values may hold several keys, which
// are saved together.
struct WriteCase {
    const char* name;
    std::string before;
    ProfileFile::Values values;
    std::string after;
};

void PrintTo(const WriteCase& c, std::ostream* out)
{
    *out << c.name;
}

class ProfileWrite : public testing::TestWithParam<WriteCase> {};

TEST_P(ProfileWrite, ChangesOnlyWhatItWrites)
{
    TemporaryFolder folder;
    const ProfileFile file(folder / "opt.ini");
    writeBytes(file.path(), GetParam().before);
    file.writeStrings("canshu", GetParam().values);
    EXPECT_EQ(readBytes(file.path()), GetParam().after);
    // Reading back shows that the file is still taken for the encoding it was written in, which
    // the byte comparison alone would not tell.
    for (const auto& [key, value] : GetParam().values)
        EXPECT_EQ(file.readString("canshu", key, "absent"), value);
}

// A key that exists changes in its place, and its spelling and the blanks before the value stay,
// though blanks after the value go. A missing key goes after the last filled line of its section,
// so before a blank line that parts it from the next section. A missing section goes to the end,
// after a line break if the last line lacks one. New lines take the line break the file already
// uses, and CRLF in an empty file. With b present and a missing, writing both changes b where it
// stands and adds a below it.
INSTANTIATE_TEST_SUITE_P(
    Layouts, ProfileWrite,
    testing::Values(
        WriteCase{"ReplacedWhereItStands",
                  "; kept\r\n[other]\r\nbiaoti_top=1\r\n\r\n[canshu]\r\nbiaoti_top=100\r\nbiaoti_size=80\r\n",
                  {{"biaoti_top", "250"}},
                  "; kept\r\n[other]\r\nbiaoti_top=1\r\n\r\n[canshu]\r\nbiaoti_top=250\r\nbiaoti_size=80\r\n"},
        WriteCase{"KeySpellingAndBlanksKept",
                  "[CANSHU]\n  BIAOTI_TOP = 100  \n",
                  {{"biaoti_top", "5"}},
                  "[CANSHU]\n  BIAOTI_TOP = 5\n"},
        WriteCase{"MissingKeyEndsItsSection",
                  "[canshu]\na=1\n\n[other]\nb=2\n",
                  {{"biaoti_top", "5"}},
                  "[canshu]\na=1\nbiaoti_top=5\n\n[other]\nb=2\n"},
        WriteCase{"MissingKeyWithoutFinalLineBreak",
                  "[canshu]\r\na=1",
                  {{"biaoti_top", "5"}},
                  "[canshu]\r\na=1\r\nbiaoti_top=5"},
        WriteCase{"LastLineEndsInCarriageReturnOnly", "[canshu]\r", {{"biaoti_top", "5"}}, "[canshu]\rbiaoti_top=5\r"},
        WriteCase{"CarriageReturnsOnlyReplacedWithinTheLine",
                  "[canshu]\rbiaoti_top=1\rbiaoti_size=2\r",
                  {{"biaoti_top", "5"}, {"biaoti_color", "3"}},
                  "[canshu]\rbiaoti_top=5\rbiaoti_size=2\rbiaoti_color=3\r"},
        WriteCase{"MissingKeyInEmptySection",
                  "[canshu]\n[other]\n",
                  {{"biaoti_top", "5"}},
                  "[canshu]\nbiaoti_top=5\n[other]\n"},
        WriteCase{"MissingSection", "[other]\nb=2", {{"biaoti_top", "5"}}, "[other]\nb=2\n[canshu]\nbiaoti_top=5\n"},
        WriteCase{"EmptyFile", "", {{"biaoti_top", "5"}}, "[canshu]\r\nbiaoti_top=5\r\n"},
        WriteCase{
            "EmptyValueKeepsTheKey", "[canshu]\nbiaoti_text=old\n", {{"biaoti_text", ""}}, "[canshu]\nbiaoti_text=\n"},
        WriteCase{"ChineseInCodepage936",
                  "[canshu]\nbiaoti_text=x\n",
                  {{"biaoti_text", "高考**加油"}},
                  "[canshu]\nbiaoti_text=\xB8\xDF\xBF\xBC**\xBC\xD3\xD3\xCD\n"},
        WriteCase{"SeveralKeysAtOnce", "[canshu]\r\nb=old\r\n", {{"a", "1"}, {"b", "2"}}, "[canshu]\r\nb=2\r\na=1\r\n"},
        WriteCase{"BadBytesElsewhereStay",
                  "[canshu]\n\xFF\xB8=\x80\nbiaoti_top=1\n",
                  {{"biaoti_top", "2"}},
                  "[canshu]\n\xFF\xB8=\x80\nbiaoti_top=2\n"},
        WriteCase{
            "Utf8StaysUtf8", "[canshu]\nbiaoti_text=旧\n", {{"biaoti_text", "高考😀"}}, "[canshu]\nbiaoti_text=高考😀\n"},
        WriteCase{"Utf8MarkStays",
                  "\xEF\xBB\xBF[canshu]\r\nbiaoti_top=1\r\n",
                  {{"biaoti_top", "2"}, {"biaoti_text", "高考"}},
                  "\xEF\xBB\xBF[canshu]\r\nbiaoti_top=2\r\nbiaoti_text=高考\r\n"},
        WriteCase{"Utf16StaysUtf16",
                  utf16Bytes(u"[canshu]\r\nbiaoti_text=旧\r\n"),
                  {{"biaoti_text", "高考"}},
                  utf16Bytes(u"[canshu]\r\nbiaoti_text=高考\r\n")},
        WriteCase{"Utf16BigEndianGetsTheSection",
                  utf16Bytes(u"[other]\r\n", true),
                  {{"biaoti_top", "5"}},
                  utf16Bytes(u"[other]\r\n[canshu]\r\nbiaoti_top=5\r\n", true)}),
    [](const auto& test) { return std::string(test.param.name); });

TEST(ProfileFile, CreatesAMissingFile)
{
    TemporaryFolder folder;
    const ProfileFile file(folder / "opt.ini");
    file.writeStrings("canshu", {{"biaoti_text", "高考"}});
    // A new file is written in code page 936 with CRLF, though the value is passed in as UTF-8.
    EXPECT_EQ(readBytes(file.path()), "[canshu]\r\nbiaoti_text=\xB8\xDF\xBF\xBC\r\n");
    // The one entry is opt.ini itself; no file used while saving stays behind.
    EXPECT_EQ(folder.entryCount(), 1u);
}

// A text with characters that code page 936 lacks is saved and read back whole; one without them
// is written as before.
TEST(ProfileFile, KeepsEveryCharacterOfACodepage936File)
{
    const std::pair<const char*, std::string> texts[] = {
        {"高考加油", "[canshu]\r\nbiaoti_text=\xB8\xDF\xBF\xBC\xBC\xD3\xD3\xCD\r\n"},
        {"加油😀", ""},
        {"𠮷同学", ""},
        {"☺高考😀𠮷", ""},
    };
    for (const auto& [text, bytes] : texts) {
        // A new folder each time, so each text goes into a file that the save has to create and
        // none inherits the encoding of the one before.
        TemporaryFolder folder;
        const ProfileFile file(folder / "opt.ini");
        file.writeStrings("canshu", {{"biaoti_text", text}, {"biaoti_top", "150"}});
        EXPECT_EQ(file.readString("canshu", "biaoti_text", ""), text);
        // A second, plain key shows that storing unusual characters does not disturb its
        // neighbours.
        EXPECT_EQ(file.readString("canshu", "biaoti_top", ""), "150") << text;
        // The exact bytes are compared only where the row gives them; the other rows fix what is
        // read back, not how the characters are stored.
        if (!bytes.empty()) {
            EXPECT_EQ(readBytes(file.path()), bytes + "biaoti_top=150\r\n");
        }
    }
}

// A program copied alone gets its shipped settings; whatever already stands there is kept.
TEST(ProfileFile, CreatesAMissingFileAndItsFolderOnly)
{
    // Already in code page 936: createIfMissing takes the finished bytes of a file, not text to be
    // encoded.
    const std::string shipped = "[canshu]\r\nbiaoti_text=\xB8\xDF\xBF\xBC\r\n";
    // Three things that may already stand at the path. Even a broken or empty file counts as
    // present, and a folder there is neither replaced nor reported as an error.
    const std::pair<const char*, std::function<void(const std::filesystem::path&)>> existing[] = {
        {"a broken file", [](const auto& path) { writeBytes(path, "\xFF\xFE[can"); }},
        {"an empty file", [](const auto& path) { writeBytes(path, ""); }},
        {"a folder", [](const auto& path) { std::filesystem::create_directory(path); }},
    };
    for (const auto& [name, arrange] : existing) {
        TemporaryFolder folder;
        const ProfileFile file(folder / "zy" / "opt.ini");
        std::filesystem::create_directory(folder / "zy");
        arrange(file.path());
        // Taken after arrange, so that the folder case expects no regular file afterwards either.
        const bool wasFile = std::filesystem::is_regular_file(file.path());
        const std::string before = wasFile ? readBytes(file.path()) : std::string();
        file.createIfMissing(shipped);
        EXPECT_EQ(std::filesystem::is_regular_file(file.path()), wasFile) << name;
        if (wasFile) {
            EXPECT_EQ(readBytes(file.path()), before) << name;
        }
    }

    // Here zy is missing too, so the call has to make the folder before the file.
    TemporaryFolder folder;
    const ProfileFile file(folder / "zy" / "opt.ini");
    file.createIfMissing(shipped);
    EXPECT_EQ(readBytes(file.path()), shipped);
    EXPECT_EQ(folder.entryCount(), 1u);

    // Where zy cannot be made, nothing is written.
    const ProfileFile blocked(folder / "blocked" / "opt.ini");
    // A regular file holds the name that the folder would need, so creating the folder fails and
    // the caller gets a FileWriteError.
    writeBytes(folder / "blocked", "a file named as the folder");
    EXPECT_THROW(blocked.createIfMissing(shipped), FileWriteError);
}

// Windows files have no mode, only the read-only mark, which a save refuses.
#ifndef _WIN32
TEST(ProfileFile, KeepsTheFileMode)
{
    TemporaryFolder folder;
    const ProfileFile file(folder / "opt.ini");
    writeBytes(file.path(), "[canshu]\n");
    // A mode that a newly created file would not normally get, so a save that puts a new file in
    // place without copying the mode would show here.
    std::filesystem::permissions(file.path(), std::filesystem::perms(0640));
    file.writeStrings("canshu", {{"a", "1"}});
    EXPECT_EQ(std::filesystem::status(file.path()).permissions(), std::filesystem::perms(0640));
}
#endif

// Each way of failing leaves the old file exactly as it was, and nothing beside it.
struct FailureCase {
    const char* name;
    // Prepares the folder and returns the path to write to.
    std::function<std::filesystem::path(const TemporaryFolder&)> arrange;
};

void PrintTo(const FailureCase& c, std::ostream* out)
{
    *out << c.name;
}

class ProfileWriteFailure : public testing::TestWithParam<FailureCase> {};

// Shared by the tests below that need a valid file to start from; several compare the file with it
// byte for byte afterwards.
const std::string oldContents = "[canshu]\r\nbiaoti_text=old\r\n";

TEST_P(ProfileWriteFailure, LeavesTheOldFileAndNoNewOne)
{
    TemporaryFolder folder;
    const std::filesystem::path path = GetParam().arrange(folder);
    // Counted after arrange, which may itself create entries, so that only what the write leaves
    // behind makes a difference.
    const std::size_t entriesBefore = folder.entryCount();
    const ProfileFile file(path);
    try {
        file.writeStrings("canshu", {{"biaoti_text", std::string(4096, 'n')}, {"biaoti_top", "1"}});
        // FAIL ends the test at once. Only FileWriteError is caught, so an exception of another
        // kind fails the test as well.
        FAIL() << "the write succeeded";
    } catch (const FileWriteError& error) {
        // The message has to name the path as it was given.
        EXPECT_EQ(std::string(error.what()), "Unable to write to " + path.string());
    }
    EXPECT_EQ(folder.entryCount(), entriesBefore);
    // Only the read-only case has a regular file here; the other two have nothing or a folder at
    // the path, and for them the entry count has to do.
    if (std::filesystem::is_regular_file(path)) {
        EXPECT_EQ(readBytes(path), oldContents);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Ways, ProfileWriteFailure,
    testing::Values(FailureCase{"MissingFolder",
                                [](const TemporaryFolder& folder) { return folder / "zy" / "opt.ini"; }},
                    FailureCase{"ReadOnlyFile",
                                [](const TemporaryFolder& folder) {
                                    writeBytes(folder / "opt.ini", oldContents);
                                    // Replacing a file by renaming needs write permission on the
                                    // folder, not on the file, so on POSIX systems this mode alone
                                    // would not stop it. The save has to look at the mode itself.
                                    std::filesystem::permissions(folder / "opt.ini", std::filesystem::perms(0444));
                                    return folder / "opt.ini";
                                }},
                    FailureCase{"RenameImpossible",
                                [](const TemporaryFolder& folder) {
                                    // A folder with something in it stands at the path, and a file
                                    // cannot be renamed over that. The failure thus comes at the
                                    // last step, when a new file may already exist and must be
                                    // removed.
                                    std::filesystem::create_directories(folder / "opt.ini" / "inside");
                                    return folder / "opt.ini";
                                }}),
    [](const auto& test) { return std::string(test.param.name); });

// Refused writes change nothing: a value with a line break would make its rest a line of its own,
// and a file that would read back in another encoding would show its other values garbled.
struct RefusedCase {
    const char* name;
    std::string before;
    // Written as biaoti_text, next to a harmless biaoti_top.
    std::string value;
};

void PrintTo(const RefusedCase& c, std::ostream* out)
{
    *out << c.name;
}

class ProfileWriteRefused : public testing::TestWithParam<RefusedCase> {};

TEST_P(ProfileWriteRefused, LeavesTheFileAsItWas)
{
    TemporaryFolder folder;
    const ProfileFile file(folder / "opt.ini");
    writeBytes(file.path(), GetParam().before);
    // One value is fine and the other is not. The call takes both or neither, so biaoti_top=5 must
    // not reach the file either.
    EXPECT_THROW(file.writeStrings("canshu", {{"biaoti_top", "5"}, {"biaoti_text", GetParam().value}}), FileWriteError);
    EXPECT_EQ(readBytes(file.path()), GetParam().before);
    EXPECT_EQ(folder.entryCount(), 1u);
}

// Written as it is, x followed by a line feed and biaoti_top=abc would set a second key. For
// Utf16WithoutMark, substr(2) drops the two bytes of the mark. The last case depends on the test
// also writing biaoti_top=5, since that is what replaces the byte FF.
INSTANTIATE_TEST_SUITE_P(
    Values, ProfileWriteRefused,
    testing::Values(RefusedCase{"LineFeed", oldContents, "x\nbiaoti_top=abc"},
                    RefusedCase{"CarriageReturn", oldContents, "x\rbiaoti_top=abc"},
                    RefusedCase{"CrLf", oldContents, "x\r\ny"},
                    RefusedCase{"Utf16WithoutMark", utf16Bytes(u"[canshu]\r\nbiaoti_text=old\r\n").substr(2), "new"},
                    // The byte FF alone keeps this code page 936 file from being valid UTF-8 (涓 is E4 B8, 瑼 AD 41,
                    // together 中A in UTF-8); without it the file would read as UTF-8.
                    RefusedCase{"WouldTurnIntoUtf8", "[canshu]\r\nbiaoti_text=\xE4\xB8\xAD\x41\r\nbiaoti_top=\xFF\r\n",
                                "涓瑼"}),
    [](const auto& test) { return std::string(test.param.name); });

// What stands at the settings path may be anything; a read takes what is not a regular file as
// absent, at once, and a write fails.
struct OddPathCase {
    const char* name;
    // Puts something other than a regular file at the path it is given.
    std::function<void(const std::filesystem::path&)> arrange;
};

void PrintTo(const OddPathCase& c, std::ostream* out)
{
    *out << c.name;
}

class ProfileOddPath : public testing::TestWithParam<OddPathCase> {};

TEST_P(ProfileOddPath, ReadsAsAbsentAndRefusesWrites)
{
    TemporaryFolder folder;
    const std::filesystem::path path = folder / "opt.ini";
    GetParam().arrange(path);
    // symlink_status looks at the link itself and not at its target, so the check at the end
    // notices a link that was replaced by a file.
    const auto kind = std::filesystem::symlink_status(path).type();
    const ProfileFile file(path);
    // Opening a fifo for reading normally waits until a writer opens it too. On a thread of its
    // own a blocked read can be timed and reported, where otherwise the whole run would hang.
    auto read = std::async(std::launch::async,
                           [&file] { return file.readString("canshu", "biaoti_top", "biaoti_top"); });
    // The future from std::async waits for its thread when it is destroyed. Leaving the test with
    // the read still blocked would therefore hang, so the read has to be released first.
    if (read.wait_for(std::chrono::seconds(10)) != std::future_status::ready) {
        writeBytes(path, ""); // a writer at the other end lets a blocked open go on
        FAIL() << "the read blocked";
    }
    EXPECT_EQ(read.get(), "biaoti_top");
    EXPECT_THROW(file.writeStrings("canshu", {{"biaoti_top", "5"}}), FileWriteError);
    EXPECT_EQ(std::filesystem::symlink_status(path).type(), kind);
}

// Fifos are made with a POSIX call, so on Windows only the plain folder is tried.
INSTANTIATE_TEST_SUITE_P(
    Kinds, ProfileOddPath,
    testing::Values(OddPathCase{"Folder",
                                [](const std::filesystem::path& path) { std::filesystem::create_directory(path); }}
#ifndef _WIN32
                    ,
                    OddPathCase{"Fifo", [](const std::filesystem::path& path) { mkfifo(path.c_str(), 0644); }},
                    OddPathCase{"LinkToAFolder",
                                [](const std::filesystem::path& path) {
                                    std::filesystem::create_directory(path.parent_path() / "folder");
                                    // The target is relative to the place of the link, so it names
                                    // the folder created just before.
                                    std::filesystem::create_symlink("folder", path);
                                }}
#endif
                    ),
    [](const auto& test) { return std::string(test.param.name); });

#ifndef _WIN32

// One settings file for several screens: each program's zy/opt.ini is a link to it.
TEST(ProfileFile, WritesThroughALinkAndKeepsIt)
{
    TemporaryFolder folder;
    std::filesystem::create_directories(folder / "shared");
    std::filesystem::create_directories(folder / "zy");
    writeBytes(folder / "shared" / "opt.ini", oldContents);
    // The target is resolved from zy, where the link stands, and so leads to shared/opt.ini.
    std::filesystem::create_symlink("../shared/opt.ini", folder / "zy" / "opt.ini");
    const ProfileFile file(folder / "zy" / "opt.ini");
    file.writeStrings("canshu", {{"biaoti_text", "new"}});
    // Renaming a new file over the link's own path would turn the link into a regular file and cut
    // this screen off from the shared settings.
    EXPECT_TRUE(std::filesystem::is_symlink(folder / "zy" / "opt.ini"));
    EXPECT_EQ(readBytes(folder / "shared" / "opt.ini"), "[canshu]\r\nbiaoti_text=new\r\n");
    // The empty braces are the end iterator. One entry in each folder means that no new file is
    // left, neither beside the link nor beside its target.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder / "shared"), {}), 1);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder / "zy"), {}), 1);
}

// Gives a process id that no longer belongs to a running process. Without waitpid the child would
// remain as a zombie and its id would still be in use. _exit leaves without running the test
// program's exit handlers or flushing its buffers a second time.
pid_t endedProcess()
{
    const pid_t child = fork();
    if (child == 0)
        _exit(0);
    waitpid(child, nullptr, 0);
    return child;
}

// A save removes the new files that saves cut short left behind, and nothing else.
TEST(ProfileFile, RemovesOnlyNewFilesOfEndedSaves)
{
    TemporaryFolder folder;
    writeBytes(folder / "opt.ini", oldContents);
    const std::string ended = std::to_string(endedProcess());
    // Near misses of the pattern opt.ini.new-, process id, hyphen, number. In order: no numbers,
    // one number only, a part too many, no process id, a process that still runs (the parent),
    // another file's name, and a proper name whose file is locked. The lock below refers to the
    // last one by its index 6, so the order matters.
    const std::string kept[] = {
        "opt.ini.new-backup",
        "opt.ini.new-12",
        "opt.ini.new-" + ended + "-1-2",
        "opt.ini.new--1",
        "opt.ini.new-" + std::to_string(getppid()) + "-1",
        "other.ini.new-" + ended + "-1",
        "opt.ini.new-" + ended + "-2",
    };
    for (const std::string& name : kept)
        writeBytes(folder / name, "mine");
    // The only file that fits the pattern, belongs to an ended process and is not locked.
    writeBytes(folder / ("opt.ini.new-" + ended + "-1"), "left behind");
    // Still being written by a save this process cannot see: it holds the lock.
    const int writing = open((folder / kept[6]).c_str(), O_RDONLY);
    // flock locks belong to the open file, not to the process, so the save meets this lock even
    // though the same process holds it.
    ASSERT_EQ(flock(writing, LOCK_EX), 0);

    ProfileFile(folder / "opt.ini").writeStrings("canshu", {{"biaoti_text", "new"}});
    // Closing releases the lock, so it must come after the save.
    close(writing);
    for (const std::string& name : kept)
        EXPECT_TRUE(std::filesystem::exists(folder / name)) << name;
    EXPECT_FALSE(std::filesystem::exists(folder / ("opt.ini.new-" + ended + "-1")));
}

// Two programs saving at the same time: neither save fails, and the file holds one of them.
TEST(ProfileFile, ConcurrentSavesAllSucceed)
{
    TemporaryFolder folder;
    const ProfileFile file(folder / "opt.ini");
    // Many rounds, so that the two processes' saves are likely to overlap.
    constexpr int saves = 2000;
    // Returns how many saves failed instead of stopping at the first, because the child can report
    // only through its exit status.
    const auto saveMany = [&file](const std::string& value) {
        int failures = 0;
        for (int i = 0; i < saves; ++i) {
            try {
                file.writeStrings("canshu", {{"biaoti_text", value}, {"biaoti_top", std::to_string(i)}});
            } catch (const FileWriteError&) {
                ++failures;
            }
        }
        return failures;
    };
    // A second process rather than a thread, since the case is two programs sharing one file.
    const pid_t child = fork();
    // An exit status keeps only eight bits, so 256 failures would look like none; the cap at 100
    // keeps any failure visible.
    if (child == 0)
        _exit(std::min(saveMany("child"), 100));
    const int failures = saveMany("parent");
    int status = 0;
    waitpid(child, &status, 0);
    EXPECT_EQ(failures, 0);
    // The exit status means something only if the child ended by itself and not by a signal.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    const std::string held = file.readString("canshu", "biaoti_text", "");
    // Either save may come last, but the value must be whole and from one of the two.
    EXPECT_TRUE(held == "parent" || held == "child") << held;
    EXPECT_EQ(folder.entryCount(), 1u);
}

#endif

// A full disk is played by a file size limit, which Windows does not have.
#ifndef _WIN32

// Stands for a full disk: writes beyond a few bytes fail.
class FileSizeLimit {
public:
    // Holds for the whole process, so it should live only around the write under test. Just the
    // soft limit is lowered, which lets the destructor raise it again without special rights.
    explicit FileSizeLimit(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &saved);
        // Writing past the limit sends SIGXFSZ, which ends the process by default. With the signal
        // ignored the write fails with an error instead, as on a full disk. This comes before the
        // limit, so no write can meet the limit with the signal still deadly.
        previousHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = saved;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    // Undoes the steps in reverse: the limit goes first, while the signal is still ignored.
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &saved);
        std::signal(SIGXFSZ, previousHandler);
    }

private:
    // Both limits as they were, the soft and the hard one.
    rlimit saved{};
    void (*previousHandler)(int) = nullptr;
};

TEST(ProfileFile, FullDiskLeavesTheOldFile)
{
    TemporaryFolder folder;
    writeBytes(folder / "opt.ini", oldContents);
    const ProfileFile file(folder / "opt.ini");
    {
        // The old contents are 27 bytes, so the limit is 37: the old file would fit, while the new
        // one with its 4,096 letters cannot. The inner block lifts the limit before the checks
        // below run.
        FileSizeLimit limit(oldContents.size() + 10);
        EXPECT_THROW(file.writeStrings("canshu", {{"biaoti_text", std::string(4096, 'n')}}), FileWriteError);
    }
    EXPECT_EQ(readBytes(folder / "opt.ini"), oldContents);
    EXPECT_EQ(folder.entryCount(), 1u);
}

#endif

} // namespace
