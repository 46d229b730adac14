#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

// UTF-8 as Unicode defines it well-formed: each character in its shortest form, none above
// U+10FFFF, no surrogate (U+D800 to U+DFFF). Every reader of UTF-8 here goes by this rule, so
// that a byte sequence is a character for all of them or for none; a byte that starts no
// character stands for one replacement of its own.
namespace utf8text {

struct Character {
    char32_t value;
    std::size_t length;
};

// Whether surrogates count as characters: only for a UTF-16 file's lone surrogates, which are
// held in the three bytes they would take.
enum class Surrogates { Refused, Allowed };

bool isSurrogate(char32_t value);

// The character that starts at `index`, or nothing when the bytes there do not form one.
std::optional<Character> characterAt(std::string_view utf8, std::size_t index,
                                     Surrogates surrogates = Surrogates::Refused);

void append(std::string& out, char32_t value);

} // namespace utf8text
