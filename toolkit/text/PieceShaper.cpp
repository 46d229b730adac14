/*
 * Builds a line's glyphs by setting stored parts side by side, so that only a digit and run of
 * characters not met before needs a text layout. canShape() and shape() both walk the line with
 * pieceAt(), and shape() counts on the end that canShape() has checked. The shaped pairs stay in
 * `shapes` from call to call, while `parts` points into them for the line at hand.
 */
#include "toolkit/text/PieceShaper.h"

#include "toolkit/kernel/QtCompat.h"

#include <QGlyphRun>
#include <QTextLayout>

#include <algorithm>
#include <cmath>

namespace {

// A countdown's line has a few runs of characters; a cache past this is not one.
constexpr std::size_t mostRuns = 100;

// ASCII digits only: shape() subtracts '0' to index an array of ten, which another script's digit
// would overrun.
bool isDigit(QChar character)
{
    return character >= QLatin1Char('0') && character <= QLatin1Char('9');
}

bool isChinese(QChar character)
{
    return character.script() == QChar::Script_Han;
}

struct Piece {
    qtcompat::TextIndex digitsEnd = -1;
    qtcompat::TextIndex end = -1;
};

// The piece that starts at `start`, with an end of -1 where no piece starts there.
Piece pieceAt(const QString& line, qtcompat::TextIndex start)
{
    // For "12天3时", start 0 gives digitsEnd 2 and end 3, and start 3 gives 4 and 5. "12" alone or a
    // leading "天" gives -1 for both.
    qtcompat::TextIndex end = start;
    while (end < line.size() && isDigit(line[end]))
        ++end;
    const qtcompat::TextIndex digitsEnd = end;
    while (end < line.size() && isChinese(line[end]))
        ++end;
    return digitsEnd > start && end > digitsEnd ? Piece{digitsEnd, end} : Piece{};
}

// The glyphs of `runs`, each moved by `offset`.
std::vector<GlyphCache::Glyph> glyphsFrom(const QList<QGlyphRun>& runs, const QPointF& offset)
{
    std::vector<GlyphCache::Glyph> glyphs = GlyphCache::glyphsOf(runs);
    for (GlyphCache::Glyph& glyph : glyphs)
        glyph.position += offset;
    return glyphs;
}

} // namespace

bool PieceShaper::canShape(const QString& line)
{
    if (line.isEmpty())
        return false;
    for (qtcompat::TextIndex start = 0; start < line.size();) {
        start = pieceAt(line, start).end;
        if (start < 0)
            return false;
    }
    return true;
}

PieceShaper::AfterDigits& PieceShaper::afterDigitsOf(QStringView characters)
{
    for (AfterDigits& shaped : shapes) {
        if (QStringView(shaped.characters) == characters)
            return shaped;
    }
    return shapes.emplace_back(AfterDigits{characters.toString(), {}});
}

PieceShaper::Extent PieceShaper::shape(const QString& line, const QFont& lineFont,
                                       std::vector<GlyphCache::Glyph>& glyphs)
{
    // The stored runs are dropped only here, before any pointer to them is gathered; dropping them
    // within the loop would leave `parts` dangling. One line may therefore take the count past
    // mostRuns until the next call.
    if (lineFont != font || shapes.size() > mostRuns) {
        font = lineFont;
        shapes.clear();
    }
    parts.clear();
    for (qtcompat::TextIndex start = 0; start < line.size();) {
        const Piece piece = pieceAt(line, start);
        AfterDigits& afterDigits = afterDigitsOf(QStringView(line).mid(piece.digitsEnd, piece.end - piece.digitsEnd));
        const auto shapedAfter = [&](QChar digit) -> const DigitAndCharacters& {
            std::optional<DigitAndCharacters>& shape = afterDigits.byDigit[digit.unicode() - u'0'];
            if (!shape)
                shape = shapeTogether(digit, afterDigits.characters);
            return *shape;
        };
        // "12天" takes the 1 from "1天", the 2 from "2天", and then 天 from "2天", the digit it really
        // stands beside.
        for (qtcompat::TextIndex digit = start; digit < piece.digitsEnd; ++digit)
            parts.push_back(&shapedAfter(line[digit]).digit);
        parts.push_back(&shapedAfter(line[piece.digitsEnd - 1]).characters);
        start = piece.end;
    }
    // One line as Qt lays out a line of several fonts: the largest ascent, descent and leading,
    // the leading above the ascent, and the height in whole pixels.
    qreal ascent = 0;
    qreal descent = 0;
    qreal leading = 0;
    // The parts share one baseline, so the largest values must be known before a glyph is placed.
    // With leading 2, ascents 20 and 24 and descent 5, the baseline is at y 26 and the height is
    // 31.
    for (const Part* part : parts) {
        ascent = std::max(ascent, part->ascent);
        descent = std::max(descent, part->descent);
        leading = std::max(leading, part->leading);
    }
    glyphs.clear();
    qreal left = 0;
    for (const Part* part : parts) {
        for (const GlyphCache::Glyph& glyph : part->glyphs)
            glyphs.push_back({glyph.font, glyph.index, glyph.position + QPointF(left, leading + ascent)});
        left += part->advance;
    }
    return Extent{left, std::ceil(leading + ascent + descent)};
}

PieceShaper::DigitAndCharacters PieceShaper::shapeTogether(QChar digit, const QString& characters) const
{
    const QString text = digit + characters;
    QTextLayout layout(text, font);
    QTextOption option(Qt::AlignLeft);
    option.setWrapMode(QTextOption::NoWrap);
    layout.setTextOption(option);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    line.setLineWidth(1e6);
    layout.endLayout();
    // The x between the digit and the characters. With a split at 10 in a text 30 wide, the digit
    // advances 10 and the characters 20, their glyphs moved left by 10 to start at 0.
    const qreal split = line.cursorToX(1);
    Part part;
    part.ascent = line.ascent();
    part.descent = line.descent();
    part.leading = std::max<qreal>(0, line.leading());
    DigitAndCharacters shape{part, part};
    shape.digit.glyphs = glyphsFrom(line.glyphRuns(0, 1), QPointF(0, -part.ascent));
    shape.digit.advance = split;
    shape.characters.glyphs = glyphsFrom(line.glyphRuns(1, characters.size()), QPointF(-split, -part.ascent));
    shape.characters.advance = line.horizontalAdvance() - split;
    return shape;
}
