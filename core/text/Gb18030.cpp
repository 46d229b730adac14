/*
 * Converts between characters and GB18030's four-byte codes by way of a place, the code's number
 * in counting order. Below U+10000 a constant table of runs links places and characters, searched
 * by place one way and by character the other; from U+10000 on a fixed offset is enough. Encoding
 * finds the place and then spells it as bytes, while decoding checks the bytes' shape before it
 * computes the place.
 */
#include "core/text/Gb18030.h"

#include <algorithm>
#include <cstdint>
#include <iterator>

namespace gb18030 {

namespace {

// The characters below U+10000 with a four-byte code, in runs: each run's first code, as its place
// among the four-byte codes counted from 81 30 81 30, and its first character. Within a run, codes
// and characters go up together. Made from the system's GB18030 tables: GB18030-2005's four-byte
// codes, with U+1E3F at 81 35 F4 37 as in GB18030-2000, so that codes and characters keep one order.
struct Run {
    std::uint32_t place;
    char32_t character;
};

// Both columns must keep rising, because each is searched by halves. A run's length is not stored:
// it ends where the next run's place begins. So {36, 0x00A5} holds places 36 and 37, U+00A5 and
// U+00A6, and place 38 goes on at U+00A9.
constexpr Run bmpRuns[] = {
    {0, 0x0080},     {36, 0x00A5},    {38, 0x00A9},    {45, 0x00B2},    {50, 0x00B8},    {81, 0x00D8},
    {89, 0x00E2},    {95, 0x00EB},    {96, 0x00EE},    {100, 0x00F4},   {103, 0x00F8},   {104, 0x00FB},
    {105, 0x00FD},   {109, 0x0102},   {126, 0x0114},   {133, 0x011C},   {148, 0x012C},   {172, 0x0145},
    {175, 0x0149},   {179, 0x014E},   {208, 0x016C},   {306, 0x01CF},   {307, 0x01D1},   {308, 0x01D3},
    {309, 0x01D5},   {310, 0x01D7},   {311, 0x01D9},   {312, 0x01DB},   {313, 0x01DD},   {341, 0x01FA},
    {428, 0x0252},   {443, 0x0262},   {544, 0x02C8},   {545, 0x02CC},   {558, 0x02DA},   {741, 0x03A2},
    {742, 0x03AA},   {749, 0x03C2},   {750, 0x03CA},   {805, 0x0402},   {819, 0x0450},   {820, 0x0452},
    {7922, 0x2011},  {7924, 0x2017},  {7925, 0x201A},  {7927, 0x201E},  {7934, 0x2027},  {7943, 0x2031},
    {7944, 0x2034},  {7945, 0x2036},  {7950, 0x203C},  {8062, 0x20AD},  {8148, 0x2104},  {8149, 0x2106},
    {8152, 0x210A},  {8164, 0x2117},  {8174, 0x2122},  {8236, 0x216C},  {8240, 0x217A},  {8262, 0x2194},
    {8264, 0x219A},  {8374, 0x2209},  {8380, 0x2210},  {8381, 0x2212},  {8384, 0x2216},  {8388, 0x221B},
    {8390, 0x2221},  {8392, 0x2224},  {8393, 0x2226},  {8394, 0x222C},  {8396, 0x222F},  {8401, 0x2238},
    {8406, 0x223E},  {8416, 0x2249},  {8419, 0x224D},  {8424, 0x2253},  {8437, 0x2262},  {8439, 0x2268},
    {8445, 0x2270},  {8482, 0x2296},  {8485, 0x229A},  {8496, 0x22A6},  {8521, 0x22C0},  {8603, 0x2313},
    {8936, 0x246A},  {8946, 0x249C},  {9046, 0x254C},  {9050, 0x2574},  {9063, 0x2590},  {9066, 0x2596},
    {9076, 0x25A2},  {9092, 0x25B4},  {9100, 0x25BE},  {9108, 0x25C8},  {9111, 0x25CC},  {9113, 0x25D0},
    {9131, 0x25E6},  {9162, 0x2607},  {9164, 0x260A},  {9218, 0x2641},  {9219, 0x2643},  {11329, 0x2E82},
    {11331, 0x2E85}, {11334, 0x2E89}, {11336, 0x2E8D}, {11346, 0x2E98}, {11361, 0x2EA8}, {11363, 0x2EAB},
    {11366, 0x2EAF}, {11370, 0x2EB4}, {11372, 0x2EB8}, {11375, 0x2EBC}, {11389, 0x2ECB}, {11682, 0x2FFC},
    {11686, 0x3004}, {11687, 0x3018}, {11692, 0x301F}, {11694, 0x302A}, {11714, 0x303F}, {11716, 0x3094},
    {11723, 0x309F}, {11725, 0x30F7}, {11730, 0x30FF}, {11736, 0x312A}, {11982, 0x322A}, {11989, 0x3232},
    {12102, 0x32A4}, {12336, 0x3390}, {12348, 0x339F}, {12350, 0x33A2}, {12384, 0x33C5}, {12393, 0x33CF},
    {12395, 0x33D3}, {12397, 0x33D6}, {12510, 0x3448}, {12553, 0x3474}, {12851, 0x359F}, {12962, 0x360F},
    {12973, 0x361B}, {13738, 0x3919}, {13823, 0x396F}, {13919, 0x39D1}, {13933, 0x39E0}, {14080, 0x3A74},
    {14298, 0x3B4F}, {14585, 0x3C6F}, {14698, 0x3CE1}, {15583, 0x4057}, {15847, 0x4160}, {16318, 0x4338},
    {16434, 0x43AD}, {16438, 0x43B2}, {16481, 0x43DE}, {16729, 0x44D7}, {17102, 0x464D}, {17122, 0x4662},
    {17315, 0x4724}, {17320, 0x472A}, {17402, 0x477D}, {17418, 0x478E}, {17859, 0x4948}, {17909, 0x497B},
    {17911, 0x497E}, {17915, 0x4984}, {17916, 0x4987}, {17936, 0x499C}, {17939, 0x49A0}, {17961, 0x49B8},
    {18664, 0x4C78}, {18703, 0x4CA4}, {18814, 0x4D1A}, {18962, 0x4DAF}, {19043, 0x9FA6}, {33469, 0xE76C},
    {33470, 0xE7C8}, {33471, 0xE7E7}, {33484, 0xE815}, {33485, 0xE819}, {33490, 0xE81F}, {33497, 0xE827},
    {33501, 0xE82D}, {33505, 0xE833}, {33513, 0xE83C}, {33520, 0xE844}, {33536, 0xE856}, {33550, 0xE865},
    {37845, 0xF92D}, {37921, 0xF97A}, {37948, 0xF996}, {38029, 0xF9E8}, {38038, 0xF9F2}, {38064, 0xFA10},
    {38065, 0xFA12}, {38066, 0xFA15}, {38069, 0xFA19}, {38075, 0xFA22}, {38076, 0xFA25}, {38078, 0xFA2A},
    {39108, 0xFE32}, {39109, 0xFE45}, {39113, 0xFE53}, {39114, 0xFE58}, {39115, 0xFE67}, {39116, 0xFE6C},
    {39265, 0xFF5F}, {39394, 0xFFE6},
};

// One past the last place in the table: the final run starts at 39394 with U+FFE6, and its 26
// places end at U+FFFF.
constexpr std::uint32_t bmpPlaces = 39420;
// Characters from U+10000 on follow each other from 90 30 81 30, the place below.
constexpr std::uint32_t supplementaryStart = 189000;
constexpr char32_t lastCharacter = 0x10FFFF;

bool isDigit(unsigned char byte)
{
    return byte >= 0x30 && byte <= 0x39;
}

bool isOuterByte(unsigned char byte)
{
    return byte >= 0x81 && byte <= 0xFE;
}

unsigned char byteAt(std::string_view bytes, std::size_t index)
{
    return static_cast<unsigned char>(bytes[index]);
}

// Splits the place into digits from the last byte to the first, with bases 10, 126 and 10; the
// first byte takes what is left, so the place must stay below 1587600. Place 189000 leaves 18900,
// then 150, then 15, each with remainder 0, which gives 90 30 81 30.
std::string codeAt(std::uint32_t place)
{
    std::string code(fourByteLength, '\0');
    code[3] = static_cast<char>(0x30 + place % 10);
    place /= 10;
    code[2] = static_cast<char>(0x81 + place % 126);
    place /= 126;
    code[1] = static_cast<char>(0x30 + place % 10);
    code[0] = static_cast<char>(0x81 + place / 10);
    return code;
}

// Reverses codeAt. The bytes must have passed isFourByteCode, or a difference could go below zero
// and wrap. For 81 35 F4 37 it computes ((0 * 10 + 5) * 126 + 115) * 10 + 7 = 7457.
std::uint32_t placeOf(std::string_view code)
{
    return ((static_cast<std::uint32_t>(byteAt(code, 0) - 0x81) * 10 + (byteAt(code, 1) - 0x30)) * 126 +
            (byteAt(code, 2) - 0x81)) *
        10 +
        (byteAt(code, 3) - 0x30);
}

// Needs a place below bmpPlaces, as the last run has no end of its own here.
char32_t bmpCharacterAt(std::uint32_t place)
{
    // The search finds the first run that starts beyond the place, so the one before it holds the
    // place. The first run starts at 0, so there is one to step back to. Place 7457 falls in {820,
    // 0x0452} and gives 0x0452 + 6637 = U+1E3F.
    const Run* run = std::prev(std::upper_bound(std::begin(bmpRuns), std::end(bmpRuns), place,
                                                [](std::uint32_t value, const Run& r) { return value < r.place; }));
    return run->character + (place - run->place);
}

std::optional<std::uint32_t> bmpPlaceOf(char32_t character)
{
    // Without this, a character below U+0080 would make std::prev step back from the table's
    // start.
    if (character < bmpRuns[0].character)
        return std::nullopt;
    const Run* run = std::prev(std::upper_bound(std::begin(bmpRuns), std::end(bmpRuns), character,
                                                [](char32_t value, const Run& r) { return value < r.character; }));
    // For U+00A7 the run {36, 0x00A5} gives place 38, but place 38 reads back as U+00A9, so U+00A7
    // is refused below.
    const std::uint32_t place = run->place + (character - run->character);
    // A character between two runs has a two-byte code: the place its run would give it belongs
    // to another character.
    if (place >= bmpPlaces || bmpCharacterAt(place) != character)
        return std::nullopt;
    return place;
}

} // namespace

// The length test comes first, so that the four bytes exist before they are read. A digit in
// second place tells the code from a two-byte one, whose trail byte starts at 0x40.
bool isFourByteCode(std::string_view bytes, std::size_t index)
{
    return index + fourByteLength <= bytes.size() && isOuterByte(byteAt(bytes, index)) &&
        isDigit(byteAt(bytes, index + 1)) && isOuterByte(byteAt(bytes, index + 2)) && isDigit(byteAt(bytes, index + 3));
}

std::optional<std::string> fourByteCode(char32_t character)
{
    // Surrogates are halves of UTF-16 pairs, not characters, and Unicode ends at U+10FFFF.
    if (character > lastCharacter || (character >= 0xD800 && character <= 0xDFFF))
        return std::nullopt;
    // No search is needed here: U+10000 takes place 189000, and U+10FFFF takes 1237575, which
    // codeAt spells E3 32 9A 35.
    if (character >= 0x10000)
        return codeAt(supplementaryStart + (character - 0x10000));
    const auto place = bmpPlaceOf(character);
    if (!place)
        return std::nullopt;
    return codeAt(*place);
}

std::optional<char32_t> characterOf(std::string_view code)
{
    // Bytes after the code are refused too, since isFourByteCode looks only at the first four.
    if (!isFourByteCode(code, 0) || code.size() != fourByteLength)
        return std::nullopt;
    const std::uint32_t place = placeOf(code);
    if (place < bmpPlaces)
        return bmpCharacterAt(place);
    if (place >= supplementaryStart && place <= supplementaryStart + (lastCharacter - 0x10000))
        return 0x10000 + (place - supplementaryStart);
    // Places 39420 to 188999 and those above 1237575 have well-formed bytes but no character.
    return std::nullopt;
}

} // namespace gb18030
