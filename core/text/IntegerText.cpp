/*
 * Turns text into a 32-bit signed integer by peeling it from the front: `read` drops blanks and
 * one sign, then `isHexPrefix` decides whether the rest goes to `readHex` or `readDecimal`. These
 * helpers answer nothing for text they refuse, and `toInt32` turns that into the exception.
 */
#include "core/text/IntegerText.h"

#include "core/text/Ascii.h"
#include "core/text/ConvertError.h"
#include "core/text/Text.h"

#include <optional>

namespace integertext {

namespace {

std::optional<int> hexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return std::nullopt;
}

bool isDecimalDigit(char c)
{
    return c >= '0' && c <= '9';
}

bool isHexPrefix(std::string_view rest)
{
    if (rest.starts_with('$') || rest.starts_with('x') || rest.starts_with('X'))
        return true;
    // A lone "0" has no second character and goes on as a decimal number.
    return rest.size() > 1 && rest[0] == '0' && (rest[1] == 'x' || rest[1] == 'X');
}

std::optional<std::int32_t> readHex(std::string_view digits, bool negative)
{
    // Eight digits fill the 32 bits; leading zeros count towards the eight.
    if (digits.empty() || digits.size() > 8)
        return std::nullopt;
    std::uint32_t pattern = 0;
    for (char c : digits) {
        const auto digit = hexDigit(c);
        if (!digit)
            return std::nullopt;
        pattern = pattern << 4 | static_cast<std::uint32_t>(*digit);
    }
    // Unsigned subtraction negates modulo 2^32: "-$1" gives the pattern FFFFFFFF, which reads as
    // -1, just as "$FFFFFFFF" does.
    if (negative)
        pattern = 0u - pattern;
    return static_cast<std::int32_t>(pattern);
}

std::optional<std::int32_t> readDecimal(std::string_view digits, bool negative)
{
    if (digits.empty())
        return std::nullopt;
    // The negative side reaches one further: "-2147483648" passes, "2147483648" does not.
    const std::int64_t limit = negative ? 2147483648LL : 2147483647LL;
    std::int64_t magnitude = 0;
    for (char c : digits) {
        if (!isDecimalDigit(c))
            return std::nullopt;
        magnitude = magnitude * 10 + (c - '0');
        // Checked after each digit, so the 64-bit magnitude cannot overflow however long the text
        // is.
        if (magnitude > limit)
            return std::nullopt;
    }
    return static_cast<std::int32_t>(negative ? -magnitude : magnitude);
}

std::optional<std::int32_t> read(std::string_view text)
{
    std::string_view rest = text;
    while (!rest.empty() && ascii::isBlank(rest.front()))
        rest.remove_prefix(1);
    bool negative = false;
    if (rest.starts_with('-') || rest.starts_with('+')) {
        negative = rest[0] == '-';
        rest.remove_prefix(1);
    }
    if (isHexPrefix(rest)) {
        rest.remove_prefix(rest[0] == '0' ? 2 : 1);
        return readHex(rest, negative);
    }
    return readDecimal(rest, negative);
}

} // namespace

std::int32_t toInt32(std::string_view value)
{
    if (const auto number = read(value))
        return *number;
    throw ConvertError(text::format("'%s' is not a valid integer value", value));
}

} // namespace integertext
