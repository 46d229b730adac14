#pragma once

#include "toolkit/text/GlyphCache.h"

#include <QFont>
#include <QString>

#include <array>
#include <deque>
#include <optional>
#include <vector>

// Shapes a line such as a countdown's, digits then Chinese characters and again, from parts
// shaped once each: every digit with the characters after its digits, and those characters. A
// countdown changes some digits a second, and shaping its whole line again, or even each new
// number, would be most of the tick's work. A digit is shaped with the characters after it, in one
// item of their script as in the whole line, since that item's fonts are the ones it may take.
// Nothing joins or kerns across a digit or a piece's end, so the glyphs stand where the whole line
// puts them.
class PieceShaper {
public:
    struct Extent {
        qreal width = 0;
        qreal height = 0;
    };

    // Whether `line` is one or more pieces: digits, then Chinese characters.
    static bool canShape(const QString& line);

    // Puts the glyphs of `line` in `glyphs` in place of what it held, with the line's left edge at
    // x 0 and its top at y 0; a buffer kept from one second to the next takes no new memory.
    // `line` must be one that canShape() accepts. Another font than the last starts afresh.
    Extent shape(const QString& line, const QFont& font, std::vector<GlyphCache::Glyph>& glyphs);

private:
    struct Part {
        std::vector<GlyphCache::Glyph> glyphs; // with the part's left edge at x 0 and its baseline at y 0
        qreal advance = 0;
        qreal ascent = 0;
        qreal descent = 0;
        qreal leading = 0;
    };
    // One digit followed by Chinese characters, shaped as one.
    struct DigitAndCharacters {
        Part digit;
        Part characters;
    };

    // A run of characters shaped after each digit seen before it, by the digit's value.
    struct AfterDigits {
        QString characters;
        std::array<std::optional<DigitAndCharacters>, 10> byDigit;
    };

    AfterDigits& afterDigitsOf(QStringView characters);
    DigitAndCharacters shapeTogether(QChar digit, const QString& characters) const;

    QFont font;
    // A few runs, looked up without a copy of the line's text; a deque keeps them in place as it grows.
    std::deque<AfterDigits> shapes;
    std::vector<const Part*> parts; // of the line being shaped, kept for its memory
};
