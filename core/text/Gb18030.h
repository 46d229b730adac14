#pragma once

#include <optional>
#include <string>
#include <string_view>

// GB18030 extends code page 936 with a four-byte code for every character that code page lacks
// (an emoji, a rare given name's character): a byte 0x81 to 0xFE, a digit, a byte 0x81 to 0xFE
// and a digit. Code page 936's own one- and two-byte codes stay as they are.
namespace gb18030 {

constexpr std::size_t fourByteLength = 4;

// Whether the bytes at `index` are a four-byte code.
bool isFourByteCode(std::string_view bytes, std::size_t index);

// The four-byte code of a character; nothing for one that has a two-byte code in GB18030.
std::optional<std::string> fourByteCode(char32_t character);

// The character of a four-byte code; nothing for a code that stands for none.
std::optional<char32_t> characterOf(std::string_view code);

} // namespace gb18030
