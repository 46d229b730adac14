#include "core/Codepage936.h"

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

TEST(Codepage936, CharactersItCannotHoldBecomeQuestionMarks)
{
    EXPECT_EQ(codepage936::fromUtf8("a😀b"), "a?b");
    EXPECT_EQ(codepage936::fromUtf8("\xE9\xAB"), "??");
    EXPECT_EQ(codepage936::fromUtf8("\xC0\x80"), "??");
    // Bytes that are no well-formed character each stand for one "?", as in a UTF-8 settings file.
    EXPECT_EQ(codepage936::fromUtf8("\xED\xA0\x80"), "???");      // a surrogate
    EXPECT_EQ(codepage936::fromUtf8("\xE0\x80\x80"), "???");      // overlong
    EXPECT_EQ(codepage936::fromUtf8("\xF4\x90\x80\x80"), "????"); // above U+10FFFF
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
    // A character with no code page 936 form counts as the one byte of its "?".
    EXPECT_EQ(codepage936::cutUtf8("😀😀x", 2), "😀😀");
    EXPECT_EQ(codepage936::cutUtf8("微软雅黑", 31), "微软雅黑");
}

} // namespace
