#include "toolkit/PieceShaper.h"

#include <QTextLayout>

#include <algorithm>
#include <cmath>

namespace {

// Pieces of any size seen in a countdown's lifetime are few; a cache past this is not one.
constexpr qsizetype mostPieces = 1000;

bool isDigit(QChar character)
{
    return character >= QLatin1Char('0') && character <= QLatin1Char('9');
}

bool isChinese(QChar character)
{
    return character.script() == QChar::Script_Han;
}

// The end of the piece that starts at `start`, or -1 where no piece starts there.
qsizetype pieceEnd(const QString& line, qsizetype start)
{
    qsizetype end = start;
    while (end < line.size() && isDigit(line[end]))
        ++end;
    const qsizetype digitsEnd = end;
    while (end < line.size() && isChinese(line[end]))
        ++end;
    return digitsEnd > start && end > digitsEnd ? end : -1;
}

} // namespace

bool PieceShaper::canShape(const QString& line)
{
    if (line.isEmpty())
        return false;
    for (qsizetype start = 0; start < line.size();) {
        start = pieceEnd(line, start);
        if (start < 0)
            return false;
    }
    return true;
}

PieceShaper::Line PieceShaper::shape(const QString& line, const QFont& lineFont)
{
    if (lineFont != font || pieces.size() > mostPieces) {
        font = lineFont;
        pieces.clear();
    }
    // Copies, which share their glyphs: a piece added to the cache may move the others.
    std::vector<Piece> parts;
    for (qsizetype start = 0; start < line.size();) {
        const qsizetype end = pieceEnd(line, start);
        parts.push_back(piece(line.mid(start, end - start)));
        start = end;
    }
    // One line as Qt lays out a line of several fonts: the largest ascent, descent and leading,
    // the leading above the ascent, and the height in whole pixels.
    qreal ascent = 0;
    qreal descent = 0;
    qreal leading = 0;
    for (const Piece& part : parts) {
        ascent = std::max(ascent, part.ascent);
        descent = std::max(descent, part.descent);
        leading = std::max(leading, part.leading);
    }
    Line shaped;
    shaped.height = std::ceil(leading + ascent + descent);
    qreal left = 0;
    for (const Piece& part : parts) {
        shaped.runs.append(translated(part.runs, QPointF(left, leading + ascent)));
        left += part.advance;
    }
    shaped.width = left;
    return shaped;
}

const PieceShaper::Piece& PieceShaper::piece(const QString& text)
{
    auto found = pieces.constFind(text);
    if (found != pieces.constEnd())
        return *found;
    QTextLayout layout(text, font);
    QTextOption option(Qt::AlignLeft);
    option.setWrapMode(QTextOption::NoWrap);
    layout.setTextOption(option);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    line.setLineWidth(1e6);
    layout.endLayout();
    Piece shaped;
    shaped.advance = line.horizontalAdvance();
    shaped.ascent = line.ascent();
    shaped.descent = line.descent();
    shaped.leading = std::max<qreal>(0, line.leading());
    shaped.runs = translated(line.glyphRuns(), QPointF(0, -shaped.ascent));
    return *pieces.insert(text, shaped);
}

QList<QGlyphRun> translated(const QList<QGlyphRun>& runs, const QPointF& offset)
{
    QList<QGlyphRun> moved;
    for (QGlyphRun run : runs) {
        QList<QPointF> positions = run.positions();
        for (QPointF& position : positions)
            position += offset;
        run.setPositions(positions);
        moved.append(run);
    }
    return moved;
}
