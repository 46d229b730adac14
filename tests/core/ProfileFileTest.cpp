/*
 * Checks how keys are read from and written to an ini file, on real files in a folder made for
 * each test. Tables of cases carry the file's contents and the expected outcome, and one
 * parameterized test body runs each table. The write cases compare the whole file afterwards, so a
 * change in any other line shows, and then read the values back. The failure tests first arrange
 * an obstacle, then check that the old bytes and the number of entries in the folder have not
 * changed.
 */
#include "core/ProfileFile.h"
#include "support/TemporaryFolder.h"
#include "support/Utf16Bytes.h"

#include <gtest/gtest.h>

#ifndef _WIN32
#include <csignal>
#include <sys/resource.h>
#endif

namespace {

// The contents are the file's raw bytes, the expected value is UTF-8: the bytes B8 DF BF BC must
// come back as 高考. Both are std::string because one case has a NUL in the middle, which would end
// a C string early. The name becomes part of the test's name, so it must be unique in its table
// and use letters and digits.
struct ReadCase {
    const char* name;
    std::string contents;
    const char* key;
    std::string expected;
};

// GoogleTest finds this by argument-dependent lookup and shows the case's name in a failure, where
// it would otherwise dump the struct's bytes.
void PrintTo(const ReadCase& c, std::ostream* out) { *out << c.name; }

class ProfileRead : public testing::TestWithParam<ReadCase> {};

TEST_P(ProfileRead, FollowsTheProfileRules)
{
    TemporaryFolder folder;
    writeBytes(folder / "opt.ini", GetParam().contents);
    const ProfileFile file(folder / "opt.ini");
    // No case expects the word fallback from a key that is there, so an absent key cannot be
    // mistaken for one present without a value, which reads as an empty string.
    EXPECT_EQ(file.readString("canshu", GetParam().key, "fallback"), GetParam().expected);
}

// Blanks around a bare value are dropped, but those inside a pair of quotes stay. The search ends
// with the first [canshu]: in FirstOfTwoSections the key stands in the second one, so the default
// comes back. NulBytes must give its length, 25: 9 bytes for the section line, 12 up to the equals
// sign, 3 for the value and 1 for the line break.
INSTANTIATE_TEST_SUITE_P(Rules, ProfileRead, testing::Values(
    ReadCase{"Crlf", "[canshu]\r\nbiaoti_top=100\r\nbiaoti_size=80\r\n", "biaoti_size", "80"},
    ReadCase{"Lf", "[canshu]\nbiaoti_top=100\nbiaoti_size=80\n", "biaoti_top", "100"},
    ReadCase{"NoFinalLineBreak", "[canshu]\nbiaoti_top=100", "biaoti_top", "100"},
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
    [](const auto& info) { return std::string(info.param.name); });

// Reading must not create the file either, so the folder stays empty.
TEST(ProfileFile, MissingFileGivesTheDefault)
{
    TemporaryFolder folder;
    EXPECT_EQ(ProfileFile(folder / "opt.ini").readString("canshu", "biaoti_text", "biaoti_text"), "biaoti_text");
    EXPECT_EQ(folder.entryCount(), 0u);
}

// A character that would cross the limit is dropped whole, so the second value comes back one byte
// short of it. Its literal is split before the b because b is a hex digit and would be taken into
// the escape before it.
TEST(ProfileFile, LongValuesAreCutToWholeCharactersWithin2047Bytes)
{
    TemporaryFolder folder;
    const ProfileFile file(folder / "opt.ini");
    writeBytes(file.path(), "[canshu]\nlong=" + std::string(3000, 'a') + "\n");
    EXPECT_EQ(file.readString("canshu", "long", ""), std::string(2047, 'a'));
    // 2,046 bytes and a Chinese character that would need bytes 2,047 and 2,048.
    writeBytes(file.path(), "[canshu]\nlong=" + std::string(2046, 'a') + "\xB8\xDF" "b\n");
    EXPECT_EQ(file.readString("canshu", "long", ""), std::string(2046, 'a'));
}

// Before and after are the exact bytes of the file, line breaks and encoding included. The order
// of the values matters: keys not yet in the file are added in that order.
struct WriteCase {
    const char* name;
    std::string before;
    ProfileFile::Values values;
    std::string after;
};

void PrintTo(const WriteCase& c, std::ostream* out) { *out << c.name; }

class ProfileWrite : public testing::TestWithParam<WriteCase> {};

TEST_P(ProfileWrite, ChangesOnlyWhatItWrites)
{
    TemporaryFolder folder;
    const ProfileFile file(folder / "opt.ini");
    writeBytes(file.path(), GetParam().before);
    file.writeStrings("canshu", GetParam().values);
    EXPECT_EQ(readBytes(file.path()), GetParam().after);
    // The default shows a key that was written where a read does not look, such as in another
    // section.
    for (const auto& [key, value] : GetParam().values)
        EXPECT_EQ(file.readString("canshu", key, "absent"), value);
}

// New lines take the line break the file already uses, and CRLF in an empty file. A missing key
// goes after the last filled line of its section, before the blank line that parts it from the
// next. A carriage return alone is no line break, so it stays and a full CRLF follows it. Text is
// written in the encoding the file already has: an ASCII file gets code page 936 bytes, while the
// UTF-8 file can take an emoji, which code page 936 cannot hold.
INSTANTIATE_TEST_SUITE_P(Layouts, ProfileWrite, testing::Values(
    WriteCase{"ReplacedWhereItStands",
              "; kept\r\n[other]\r\nbiaoti_top=1\r\n\r\n[canshu]\r\nbiaoti_top=100\r\nbiaoti_size=80\r\n",
              {{"biaoti_top", "250"}},
              "; kept\r\n[other]\r\nbiaoti_top=1\r\n\r\n[canshu]\r\nbiaoti_top=250\r\nbiaoti_size=80\r\n"},
    WriteCase{"KeySpellingAndBlanksKept", "[CANSHU]\n  BIAOTI_TOP = 100  \n", {{"biaoti_top", "5"}},
              "[CANSHU]\n  BIAOTI_TOP = 5\n"},
    WriteCase{"MissingKeyEndsItsSection", "[canshu]\na=1\n\n[other]\nb=2\n", {{"biaoti_top", "5"}},
              "[canshu]\na=1\nbiaoti_top=5\n\n[other]\nb=2\n"},
    WriteCase{"MissingKeyWithoutFinalLineBreak", "[canshu]\r\na=1", {{"biaoti_top", "5"}},
              "[canshu]\r\na=1\r\nbiaoti_top=5"},
    WriteCase{"LastLineEndsInCarriageReturnOnly", "[canshu]\r", {{"biaoti_top", "5"}},
              "[canshu]\r\r\nbiaoti_top=5"},
    WriteCase{"MissingKeyInEmptySection", "[canshu]\n[other]\n", {{"biaoti_top", "5"}},
              "[canshu]\nbiaoti_top=5\n[other]\n"},
    WriteCase{"MissingSection", "[other]\nb=2", {{"biaoti_top", "5"}}, "[other]\nb=2\n[canshu]\nbiaoti_top=5\n"},
    WriteCase{"EmptyFile", "", {{"biaoti_top", "5"}}, "[canshu]\r\nbiaoti_top=5\r\n"},
    WriteCase{"EmptyValueKeepsTheKey", "[canshu]\nbiaoti_text=old\n", {{"biaoti_text", ""}},
              "[canshu]\nbiaoti_text=\n"},
    WriteCase{"ChineseInCodepage936", "[canshu]\nbiaoti_text=x\n", {{"biaoti_text", "高考**加油"}},
              "[canshu]\nbiaoti_text=\xB8\xDF\xBF\xBC**\xBC\xD3\xD3\xCD\n"},
    WriteCase{"SeveralKeysAtOnce", "[canshu]\r\nb=old\r\n", {{"a", "1"}, {"b", "2"}},
              "[canshu]\r\nb=2\r\na=1\r\n"},
    WriteCase{"BadBytesElsewhereStay", "[canshu]\n\xFF\xB8=\x80\nbiaoti_top=1\n", {{"biaoti_top", "2"}},
              "[canshu]\n\xFF\xB8=\x80\nbiaoti_top=2\n"},
    WriteCase{"Utf8StaysUtf8", "[canshu]\nbiaoti_text=旧\n", {{"biaoti_text", "高考😀"}},
              "[canshu]\nbiaoti_text=高考😀\n"},
    WriteCase{"Utf8MarkStays", "\xEF\xBB\xBF[canshu]\r\nbiaoti_top=1\r\n", {{"biaoti_top", "2"}, {"biaoti_text", "高考"}},
              "\xEF\xBB\xBF[canshu]\r\nbiaoti_top=2\r\nbiaoti_text=高考\r\n"},
    WriteCase{"Utf16StaysUtf16", utf16Bytes(u"[canshu]\r\nbiaoti_text=旧\r\n"), {{"biaoti_text", "高考"}},
              utf16Bytes(u"[canshu]\r\nbiaoti_text=高考\r\n")},
    WriteCase{"Utf16BigEndianGetsTheSection", utf16Bytes(u"[other]\r\n", true), {{"biaoti_top", "5"}},
              utf16Bytes(u"[other]\r\n[canshu]\r\nbiaoti_top=5\r\n", true)}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ProfileFile, CreatesAMissingFile)
{
    TemporaryFolder folder;
    const ProfileFile file(folder / "opt.ini");
    file.writeStrings("canshu", {{"biaoti_text", "高考"}});
    EXPECT_EQ(readBytes(file.path()), "[canshu]\r\nbiaoti_text=\xB8\xDF\xBF\xBC\r\n");
    // One entry means that the save left no helper file beside the new one.
    EXPECT_EQ(folder.entryCount(), 1u);
}

// Windows files have no mode, only the read-only mark, which a save refuses.
#ifndef _WIN32
TEST(ProfileFile, KeepsTheFileMode)
{
    // A save renames a new file over the old one, so the mode has to be carried across. Under the
    // common umask 022 a new file would not get 0640 by itself.
    TemporaryFolder folder;
    const ProfileFile file(folder / "opt.ini");
    writeBytes(file.path(), "[canshu]\n");
    std::filesystem::permissions(file.path(), std::filesystem::perms(0640));
    file.writeStrings("canshu", {{"a", "1"}});
    EXPECT_EQ(std::filesystem::status(file.path()).permissions(), std::filesystem::perms(0640));
}
#endif

// Each way of failing leaves the old file exactly as it was, and nothing beside it.
struct FailureCase {
    const char* name;
    // Sets up the obstacle in an empty folder and returns the path to write to, which need not
    // exist.
    std::function<std::filesystem::path(const TemporaryFolder&)> arrange;
};

void PrintTo(const FailureCase& c, std::ostream* out) { *out << c.name; }

class ProfileWriteFailure : public testing::TestWithParam<FailureCase> {};

const std::string oldContents = "[canshu]\r\nbiaoti_text=old\r\n";

TEST_P(ProfileWriteFailure, LeavesTheOldFileAndNoNewOne)
{
    TemporaryFolder folder;
    const std::filesystem::path path = GetParam().arrange(folder);
    // Counted after the obstacle is in place, so that whatever it put there belongs to both
    // counts.
    const std::size_t entriesBefore = folder.entryCount();
    const ProfileFile file(path);
    try {
        file.writeStrings("canshu", {{"biaoti_text", std::string(4096, 'n')}, {"biaoti_top", "1"}});
        // FAIL returns from the test and throws nothing, so the catch sees only what writeStrings
        // throws.
        FAIL() << "the write succeeded";
    } catch (const FileWriteError& error) {
        EXPECT_EQ(std::string(error.what()), "Unable to write to " + path.string());
    }
    EXPECT_EQ(folder.entryCount(), entriesBefore);
    // Only ReadOnlyFile has a regular file to compare; the other two ways leave no file or a
    // folder at the path.
    if (std::filesystem::is_regular_file(path)) {
        EXPECT_EQ(readBytes(path), oldContents);
    }
}

INSTANTIATE_TEST_SUITE_P(Ways, ProfileWriteFailure, testing::Values(
    FailureCase{"MissingFolder", [](const TemporaryFolder& folder) { return folder / "zy" / "opt.ini"; }},
    FailureCase{"ReadOnlyFile", [](const TemporaryFolder& folder) {
        writeBytes(folder / "opt.ini", oldContents);
        // On POSIX a rename needs permission on the folder, not on the file it replaces, so the
        // write has to refuse a read-only file by its own check.
        std::filesystem::permissions(folder / "opt.ini", std::filesystem::perms(0444));
        return folder / "opt.ini";
    }},
    FailureCase{"RenameImpossible", [](const TemporaryFolder& folder) {
        // A file cannot be renamed over a folder, and the entry inside keeps that folder from
        // being removed as an empty one.
        std::filesystem::create_directories(folder / "opt.ini" / "inside");
        return folder / "opt.ini";
    }}),
    [](const auto& info) { return std::string(info.param.name); });

// A full disk is played by a file size limit, which Windows does not have.
#ifndef _WIN32

// Stands for a full disk: writes beyond a few bytes fail.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &saved);
        // Passing the limit raises SIGXFSZ, which by default ends the process. Ignored, it lets
        // the write fail with an error that the code under test can report, so this must come
        // before the limit is set.
        previousHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = saved;
        // Only the soft limit is lowered. With the hard limit untouched, the destructor can raise
        // it again without privileges.
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &saved);
        std::signal(SIGXFSZ, previousHandler);
    }

private:
    rlimit saved{};
    void (*previousHandler)(int) = nullptr;
};

TEST(ProfileFile, FullDiskLeavesTheOldFile)
{
    TemporaryFolder folder;
    writeBytes(folder / "opt.ini", oldContents);
    const ProfileFile file(folder / "opt.ini");
    {
        // The old contents are 27 bytes, so the limit is 37: the old file would fit, the 4,096
        // byte value cannot. The limit holds for the whole process, so the block ends before the
        // checks.
        FileSizeLimit limit(oldContents.size() + 10);
        EXPECT_THROW(file.writeStrings("canshu", {{"biaoti_text", std::string(4096, 'n')}}), FileWriteError);
    }
    EXPECT_EQ(readBytes(folder / "opt.ini"), oldContents);
    EXPECT_EQ(folder.entryCount(), 1u);
}

#endif

} // namespace
