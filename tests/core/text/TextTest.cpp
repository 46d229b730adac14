/*
 * Checks text trimming, the expansion of star pairs into line breaks, and message formatting.
 */
#include "core/text/Text.h"

#include <gtest/gtest.h>

namespace {

TEST(Text, TrimDropsSpacesAndControlCharactersAtBothEndsOnly)
{
    EXPECT_EQ(text::trim(" \t\r\n 高考 加油 \x1f"), "高考 加油");
    EXPECT_EQ(text::trim("   "), "");
    EXPECT_EQ(text::trim(""), "");
    // Bytes of Chinese characters are above 127 and stay.
    EXPECT_EQ(text::trim("\xB8\xDF"), "\xB8\xDF");
}

TEST(Text, LineBreaksExpandLeftToRightWithoutOverlap)
{
    EXPECT_EQ(text::expandLineBreaks("距离**高考"), "距离\r\n高考");
    // The first two stars become the break, and the third has no partner left and stays.
    EXPECT_EQ(text::expandLineBreaks("a***b"), "a\r\n*b");
    EXPECT_EQ(text::expandLineBreaks("****"), "\r\n\r\n");
    EXPECT_EQ(text::expandLineBreaks("*"), "*");
}

TEST(Text, FormatFillsTheArgumentWithoutRescanningIt)
{
    // The argument itself holds %s, so a second pass over the result would show.
    EXPECT_EQ(text::format("'%s' is not a valid date", "%s"), "'%s' is not a valid date");
}

} // namespace
