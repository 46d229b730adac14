/*
 * Checks that UTF-8 is decoded strictly and encoded in its shortest form. The parameterised cases
 * sit at the edges where a byte sequence becomes valid or invalid, then surrogates are tried with
 * the permissive flag. The last test feeds what append writes back into characterAt, so the strict
 * reader vouches for the writer.
 */
#include "core/text/Utf8Text.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

using utf8text::Surrogates;

struct CharacterCase {
    const char* name;
    std::string_view bytes;
    std::optional<char32_t> value; // nothing: the bytes form no character
};

class Utf8Character : public testing::TestWithParam<CharacterCase> {};

TEST_P(Utf8Character, TakesOnlyWellFormedCharacters)
{
    const CharacterCase& c = GetParam();
    const auto character = utf8text::characterAt(c.bytes, 0);
    // An assertion rather than an expectation, because the body below dereferences both optionals.
    ASSERT_EQ(character.has_value(), c.value.has_value());
    if (character) {
        EXPECT_EQ(character->value, *c.value);
        EXPECT_EQ(character->length, c.bytes.size());
    }
}

// An overlong form spends more bytes than the value needs: C1 BF would carry 0x7F, which fits one
// byte, and E0 9F BF would carry 0x7FF, which fits two. F4 90 80 80 would be 0x110000, one past
// the largest character.
INSTANTIATE_TEST_SUITE_P(
    Bounds, Utf8Character,
    testing::Values(CharacterCase{"Ascii", "A", U'A'}, CharacterCase{"SmallestOfTwoBytes", "\xC2\x80", 0x80},
                    CharacterCase{"OverlongTwoBytes", "\xC1\xBF", std::nullopt},
                    CharacterCase{"SmallestOfThreeBytes", "\xE0\xA0\x80", 0x800},
                    CharacterCase{"OverlongThreeBytes", "\xE0\x9F\xBF", std::nullopt},
                    CharacterCase{"LastBeforeTheSurrogates", "\xED\x9F\xBF", 0xD7FF},
                    CharacterCase{"Surrogate", "\xED\xA0\x80", std::nullopt}, CharacterCase{"Chinese", "高", U'高'},
                    CharacterCase{"OverlongFourBytes", "\xF0\x8F\xBF\xBF", std::nullopt},
                    CharacterCase{"Largest", "\xF4\x8F\xBF\xBF", 0x10FFFF},
                    CharacterCase{"AboveTheLargest", "\xF4\x90\x80\x80", std::nullopt},
                    CharacterCase{"NoLeadAbove0xF4", "\xF5\x80\x80\x80", std::nullopt},
                    CharacterCase{"LoneTrailByte", "\x80", std::nullopt},
                    CharacterCase{"CutShort", "\xE9\xAB", std::nullopt},
                    CharacterCase{"TrailByteMissing", "\xE9\x41\x41", std::nullopt}),
    [](const testing::TestParamInfo<CharacterCase>& test) { return std::string(test.param.name); });

TEST(Utf8Text, SurrogatesAreCharactersOnlyWhenAllowed)
{
    // The payload bits of ED B0 80 are D, 30 and 00 in hex, which join to 0xDC00.
    const auto surrogate = utf8text::characterAt("\xED\xB0\x80", 0, Surrogates::Allowed);
    ASSERT_TRUE(surrogate);
    EXPECT_EQ(surrogate->value, 0xDC00U);
    EXPECT_FALSE(utf8text::characterAt("\xE0\x9F\xBF", 0, Surrogates::Allowed)); // still overlong
}

TEST(Utf8Text, AppendWritesTheShortestForm)
{
    // Apart from the last, the largest character, these values lie on either side of a change in
    // length: 0x7F takes one byte and 0x80 two, 0x7FF two and 0x800 three, 0xFFFF three and
    // 0x10000 four.
    for (const char32_t value : {char32_t{0x7F}, char32_t{0x80}, char32_t{0x7FF}, char32_t{0x800}, char32_t{0xFFFF},
                                 char32_t{0x10000}, char32_t{0x10FFFF}}) {
        std::string bytes;
        utf8text::append(bytes, value);
        const auto character = utf8text::characterAt(bytes, 0);
        ASSERT_TRUE(character) << std::hex << static_cast<unsigned>(value);
        EXPECT_EQ(character->value, value);
        EXPECT_EQ(character->length, bytes.size());
    }
}

} // namespace
