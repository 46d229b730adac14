/*
 * Checks how ProfileText handles a settings file's bytes: fromFileBytes picks the encoding,
 * fileBytes gives the bytes back, and two conversions carry single values to and from UTF-8. The
 * expected bytes are spelled out by hand. In the value tests the file is often no more than a byte
 * order mark, which is enough to choose the encoding the conversions then use.
 */
#include "core/settings/ProfileText.h"
#include "support/Utf16Bytes.h"

#include <gtest/gtest.h>

namespace {

using Encoding = ProfileText::Encoding;

struct DetectionCase {
    const char* name;
    std::string bytes;
    Encoding expected;
};

// GoogleTest finds this by argument lookup and prints the case's name in place of a dump of the
// struct's raw bytes.
void PrintTo(const DetectionCase& c, std::ostream* out)
{
    *out << c.name;
}

class ProfileTextDetection : public testing::TestWithParam<DetectionCase> {};

TEST_P(ProfileTextDetection, TellsTheEncodingFromTheBytes)
{
    EXPECT_EQ(ProfileText::fromFileBytes(GetParam().bytes).encoding(), GetParam().expected);
}

// Without a mark, one malformed sequence anywhere turns the whole file to code page 936: a stray
// FF, a surrogate written as ED A0 80 or the overlong C0 AF. Pure ASCII, which would read alike
// either way, also counts as code page 936.
INSTANTIATE_TEST_SUITE_P(
    Files, ProfileTextDetection,
    testing::Values(DetectionCase{"Empty", "", Encoding::Codepage936},
                    DetectionCase{"AsciiOnly", "[canshu]\r\nbiaoti_top=1\r\n", Encoding::Codepage936},
                    DetectionCase{"Codepage936Chinese", "biaoti_text=\xB8\xDF\xBF\xBC", Encoding::Codepage936},
                    DetectionCase{"Utf8Chinese", "biaoti_text=高考", Encoding::Utf8},
                    DetectionCase{"Utf8WithOneBadByte", "biaoti_text=高考\xFF", Encoding::Codepage936},
                    DetectionCase{"Utf8EncodedSurrogate", "biaoti_text=\xED\xA0\x80", Encoding::Codepage936},
                    DetectionCase{"OverlongUtf8", "biaoti_text=\xC0\xAF", Encoding::Codepage936},
                    DetectionCase{"Utf8Mark", "\xEF\xBB\xBF[canshu]", Encoding::Utf8WithMark},
                    DetectionCase{"Utf16LittleEndian", utf16Bytes(u"[canshu]"), Encoding::Utf16LittleEndian},
                    DetectionCase{"Utf16BigEndian", utf16Bytes(u"[canshu]", true), Encoding::Utf16BigEndian}),
    [](const auto& test) { return std::string(test.param.name); });

class ProfileTextRoundTrip : public testing::TestWithParam<std::string> {};

TEST_P(ProfileTextRoundTrip, GivesBackTheSameBytes)
{
    EXPECT_EQ(ProfileText::fromFileBytes(GetParam()).fileBytes(), GetParam());
}

// These contents are malformed on purpose: bad bytes after a UTF-8 mark, surrogates alone or in
// the wrong order, an odd last byte in UTF-16. Loading must keep them, not repair them.
INSTANTIATE_TEST_SUITE_P(Files, ProfileTextRoundTrip,
                         testing::Values(std::string("a\xB8\xDF\xFF\x80\r\n"), std::string("\xEF\xBB\xBF\xFF\xFE"),
                                         utf16Bytes(u"k=\xD83D\xDE00\r\n"), utf16Bytes(u"k=\xD83D\r\n\xDE00", true),
                                         utf16Bytes(u"\xDE00\xD83D"), utf16Bytes(u"k=v") + "\x41",
                                         std::string("\xFF\xFE")));

TEST(ProfileText, UnicodeFilesGiveEveryCharacterAndMarkWhatIsNone)
{
    const std::string replacement = "\xEF\xBF\xBD";
    const auto valueOf = [](const std::string& bytes, std::string_view value) {
        return ProfileText::fromFileBytes(bytes).valueToUtf8(value, 2047);
    };
    EXPECT_EQ(valueOf("\xEF\xBB\xBF", "高考😀"), "高考😀");
    // The literal is split because a hex escape takes all hex digits that follow, so "\xFFb" would
    // be one escape.
    EXPECT_EQ(valueOf("\xEF\xBB\xBF",
                      "a\xFF"
                      "b"),
              "a" + replacement + "b");
    const ProfileText utf16 = ProfileText::fromFileBytes(utf16Bytes(u"😀\xD800"));
    EXPECT_EQ(utf16.valueToUtf8(utf16.text(), 2047), "😀" + replacement);
}

TEST(ProfileText, TheLimitCountsCodepage936Bytes)
{
    std::string value;
    for (int i = 0; i < 1024; ++i)
        value += "高";
    // Each 高 is two bytes in code page 936 but three in UTF-8. 1023 of them make 2046 bytes and
    // fit, the 1024th would reach 2048, so 3069 UTF-8 bytes remain even though the file itself is
    // UTF-8.
    const std::string cut = ProfileText::fromFileBytes("\xEF\xBB\xBF").valueToUtf8(value, 2047);
    EXPECT_EQ(cut, value.substr(0, std::size_t{1023} * 3));
}

TEST(ProfileText, WritesWhatEachEncodingCanHold)
{
    // The emoji has a four-byte GB18030 code and survives, while 䶮 has none here and becomes "?".
    EXPECT_EQ(ProfileText().valueFromUtf8("高考😀䶮"), "\xB8\xDF\xBF\xBC\x94\x39\xFC\x36?");
    EXPECT_EQ(ProfileText::fromFileBytes("\xEF\xBB\xBF").valueFromUtf8("高考😀\xFF"), "高考😀?");
    ProfileText utf16 = ProfileText::fromFileBytes(utf16Bytes(u""));
    utf16.setText(utf16.valueFromUtf8("高😀"));
    EXPECT_EQ(utf16.fileBytes(), utf16Bytes(u"高\xD83D\xDE00"));
}

} // namespace
