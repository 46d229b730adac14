#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// The settings file holds 8-bit text in code page 936 (Simplified Chinese), where a character
// takes one byte (below 0x80, and 0x80 for the euro sign) or two (a lead byte 0x81 to 0xFE, then
// a trail byte 0x40 to 0xFE other than 0x7F); a character that code page lacks takes GB18030's
// four-byte code (see Gb18030.h). The rest of the program holds UTF-8.
namespace codepage936 {

// A pair of bytes that stands for no character, a lead byte without a fitting trail byte, and the
// byte 0xFF each become one U+FFFD REPLACEMENT CHARACTER; reading goes on after them.
std::string toUtf8(std::string_view bytes);

// A character that neither code page 936 nor GB18030's four-byte codes hold (one with a
// two-byte GB18030 code that code page 936 lacks), and a byte that is not valid UTF-8, become "?".
std::string fromUtf8(std::string_view utf8);

// The longest start of `bytes` (code page 936) that fits `limit` bytes without splitting a character.
std::string_view cutBytes(std::string_view bytes, std::size_t limit);

// The longest start of `utf8` whose code page 936 form fits `limit` bytes, in whole characters.
std::string cutUtf8(std::string_view utf8, std::size_t limit);

} // namespace codepage936
