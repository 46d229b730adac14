#pragma once

#include "toolkit/text/GlyphCache.h"

#include <QFont>
#include <QHash>
#include <QString>

#include <array>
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
    struct Line {
        std::vector<GlyphCache::Glyph> glyphs; // with the line's left edge at x 0 and its top at y 0
        qreal width = 0;
        qreal height = 0;
    };

    // Whether `line` is one or more pieces: digits, then Chinese characters.
    static bool canShape(const QString& line);

    // `line` must be one that canShape() accepts. Another font than the last starts afresh.
    Line shape(const QString& line, const QFont& font);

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
    using AfterDigits = std::array<std::optional<DigitAndCharacters>, 10>;

    DigitAndCharacters shapeTogether(QChar digit, const QString& characters) const;

    QFont font;
    QHash<QString, AfterDigits> shapes;
};
