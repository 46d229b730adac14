#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

// A profile file's text in the form the profile rules work on: 8-bit text in which ASCII stands
// for itself. The file may be in code page 936, in UTF-8 with or without a byte-order mark, or in
// UTF-16 with a byte-order mark. A file without a mark is UTF-8 only when all of it is valid UTF-8
// and it holds at least one character of three or four bytes, as every Chinese character is;
// otherwise it is code page 936, as is a new file. Many code page 936 texts are valid UTF-8 in
// two-byte characters (实 is CA B5, ʵ in UTF-8), so these alone do not make a file UTF-8.
// fileBytes() gives the file back in the encoding it was read in, byte for byte where the text
// was not changed (a UTF-16 file's lone surrogates and odd last byte included).
class ProfileText {
public:
    enum class Encoding { Codepage936, Utf8, Utf8WithMark, Utf16LittleEndian, Utf16BigEndian };

    ProfileText() = default;
    static ProfileText fromFileBytes(std::string_view bytes);

    Encoding encoding() const { return m_encoding; }
    const std::string& text() const { return m_text; }
    void setText(std::string text) { m_text = std::move(text); }
    std::string fileBytes() const;
    // Whether fileBytes() would be read again as the same text: not when, without a mark, they
    // would be taken for the other 8-bit encoding (all ASCII reads the same in both), nor when
    // they hold a NUL byte, which no 8-bit text file does (UTF-16 without its mark does).
    bool readsBackAsWritten() const;

    // A value taken from text(), as UTF-8, cut to the whole characters whose code page 936 form
    // fits `codepageByteLimit` bytes. What stands for no character becomes U+FFFD.
    std::string valueToUtf8(std::string_view value, std::size_t codepageByteLimit) const;
    // The value as the other 8-bit encoding reads it, as UTF-8: a line added in UTF-8 to a code
    // page 936 file (echo ... >> opt.ini on Linux), or in code page 936 to a UTF-8 one. None where
    // that reading is the same, or holds what is no character.
    std::optional<std::string> valueInOtherEncoding(std::string_view value) const;
    // UTF-8 in the form text() holds; a byte that is not valid UTF-8, or a character the file's
    // encoding cannot hold, becomes "?".
    std::string valueFromUtf8(std::string_view utf8) const;

private:
    Encoding m_encoding = Encoding::Codepage936;
    // For UTF-16, the code units as UTF-8, a lone surrogate as the three bytes it would take.
    std::string m_text;
    // A UTF-16 file's odd last byte, kept as it was.
    std::string oddByte;
};
