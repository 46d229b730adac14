#include "core/text/Codepage936.h"

#include <gtest/gtest.h>

namespace {

// "高考倒计时" in code page 936.
const std::string gaokaoBytes = "\xB8\xDF\xBF\xBC\xB5\xB9\xBC\xC6\xCA\xB1";

TEST(Codepage936, ConvertsChineseBothWays)
{
    EXPECT_EQ(codepage936::toUtf8(gaokaoBytes), "高考倒计时");
    EXPECT_EQ(codepage936::fromUtf8("高考倒计时"), gaokaoBytes);
    EXPECT_EQ(codepage936::fromUtf8("Ab 1!"), "Ab 1!");
    EXPECT_EQ(codepage936::toUtf8("\x80"), "€");
}

TEST(Codepage936, BadBytesBecomeReplacementCharacters)
{
    const std::string replacement = "\xEF\xBF\xBD";
    EXPECT_EQ(codepage936::toUtf8("\xFF"), replacement);
    EXPECT_EQ(codepage936::toUtf8("a\xB8"), "a" + replacement);      // lead byte at the end
    EXPECT_EQ(codepage936::toUtf8("\xB8\x30z"), replacement + "0z"); // lead byte without a trail byte
#ifdef _WIN32
    // Windows gives the pairs of the user-defined area private-use characters.
    EXPECT_EQ(codepage936::toUtf8("\xAA\xA1"
                                  "b"),
              "\xEE\x80\x80"
              "b");
#else
    EXPECT_EQ(codepage936::toUtf8("\xAA\xA1"
                                  "b"),
              replacement + "b"); // a pair that is no character
#endif
    EXPECT_EQ(codepage936::toUtf8(std::string("\0x", 2)), std::string("\0x", 2));
}

// Characters that code page 936 lacks take GB18030's four-byte codes, both ways.
TEST(Codepage936, CharactersItLacksTakeFourByteCodes)
{
    const std::pair<const char*, std::string> cases[] = {
        {"😀", "\x94\x39\xFC\x36"},                     // an emoji
        {"𠮷", "\x95\x34\xB2\x35"},                    // a given name's character beyond U+FFFF
        {"㐀", "\x81\x39\xEE\x39"},                    // below U+10000
        {"☺", "\x81\x37\xA8\x32"},                     // a symbol
        {"\xC2\x80", "\x81\x30\x81\x30"},              // the first four-byte code
        {"\xEF\xBF\xBF", "\x84\x31\xA4\x39"},          // the last one below U+10000
        {"\xF4\x8F\xBF\xBF", "\xE3\x32\x9A\x35"},      // U+10FFFF
        {"高😀考", "\xB8\xDF\x94\x39\xFC\x36\xBF\xBC"}, // among two-byte ones
    };
    for (const auto& [text, bytes] : cases) {
        EXPECT_EQ(codepage936::fromUtf8(text), bytes) << text;
        EXPECT_EQ(codepage936::toUtf8(bytes), text) << text;
    }
}

TEST(Codepage936, CharactersItCannotHoldBecomeQuestionMarks)
{
    // A two-byte code in GB18030 that code page 936 lacks: no four-byte code stands for it.
    EXPECT_EQ(codepage936::fromUtf8("a䶮b"), "a?b");
    EXPECT_EQ(codepage936::fromUtf8("\xE9\xAB"), "??");
    EXPECT_EQ(codepage936::fromUtf8("\xC0\x80"), "??");
    // Bytes that are no well-formed character each stand for one "?", as in a UTF-8 settings file.
    EXPECT_EQ(codepage936::fromUtf8("\xED\xA0\x80"), "???");      // a surrogate
    EXPECT_EQ(codepage936::fromUtf8("\xE0\x80\x80"), "???");      // overlong
    EXPECT_EQ(codepage936::fromUtf8("\xF4\x90\x80\x80"), "????"); // above U+10FFFF
}

TEST(Codepage936, FourByteCodesOfNoCharacterAreReplaced)
{
    const std::string replacement = "\xEF\xBF\xBD";
    EXPECT_EQ(codepage936::toUtf8("\x84\x31\xA5\x30"), replacement);                 // past the last below U+10000
    EXPECT_EQ(codepage936::toUtf8("\x8F\x39\xFE\x39"), replacement);                 // before U+10000's
    EXPECT_EQ(codepage936::toUtf8("\xE3\x32\x9A\x36"), replacement);                 // past U+10FFFF
    EXPECT_EQ(codepage936::toUtf8("\xB8\x30\xB8"), replacement + "0" + replacement); // cut short
}

TEST(Codepage936, CutsNeverSplitACharacter)
{
    EXPECT_EQ(codepage936::cutBytes(gaokaoBytes, 5), gaokaoBytes.substr(0, 4));
    EXPECT_EQ(codepage936::cutBytes(gaokaoBytes, 6), gaokaoBytes.substr(0, 6));
    EXPECT_EQ(codepage936::cutBytes("a" + gaokaoBytes, 2), "a");
    EXPECT_EQ(codepage936::cutBytes("abc", 10), "abc");

    EXPECT_EQ(codepage936::cutUtf8("高考倒计时", 5), "高考");
    EXPECT_EQ(codepage936::cutUtf8("a高考", 2), "a");
    EXPECT_EQ(codepage936::cutUtf8(std::string(40, 'x'), 31), std::string(31, 'x'));
    // A four-byte code is never split; a character with no code counts as the one byte of its "?".
    EXPECT_EQ(codepage936::cutUtf8("😀😀x", 7), "😀");
    EXPECT_EQ(codepage936::cutUtf8("䶮䶮x", 2), "䶮䶮");
    EXPECT_EQ(codepage936::cutBytes("a\x94\x39\xFC\x36", 4), "a");
    EXPECT_EQ(codepage936::cutUtf8("微软雅黑", 31), "微软雅黑");
}

} // namespace
