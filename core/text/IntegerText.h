#pragma once

#include <cstdint>
#include <string_view>

namespace integertext {

// Reads a 32-bit signed integer: leading blanks, an optional sign, then decimal digits, or up to
// eight hexadecimal digits after "$", "x" or "0x" taken as a 32-bit pattern. Nothing may follow.
// Throws ConvertError "'<text>' is not a valid integer value".
std::int32_t toInt32(std::string_view value);

} // namespace integertext
