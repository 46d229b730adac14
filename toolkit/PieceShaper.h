#pragma once

#include <QFont>
#include <QGlyphRun>
#include <QHash>
#include <QList>
#include <QString>

// Shapes a line such as a countdown's, digits then Chinese characters and again, a piece at a
// time, each piece being digits and the characters after them, and each distinct piece only once:
// a countdown changes some digits a second, and shaping its whole line again would be most of the
// tick's work. The digits take the font of the characters after them, as in the whole line, and
// nothing joins or kerns across a piece's end, so the glyphs stand where the whole line puts them.
class PieceShaper {
public:
    struct Line {
        QList<QGlyphRun> runs; // with the line's left edge at x 0 and its top at y 0
        qreal width = 0;
        qreal height = 0;
    };

    // Whether `line` is one or more pieces: digits, then Chinese characters.
    static bool canShape(const QString& line);

    // `line` must be one that canShape() accepts. Another font than the last starts afresh.
    Line shape(const QString& line, const QFont& font);

private:
    struct Piece {
        QList<QGlyphRun> runs; // with the piece's left edge at x 0 and its baseline at y 0
        qreal advance = 0;
        qreal ascent = 0;
        qreal descent = 0;
        qreal leading = 0;
    };

    const Piece& piece(const QString& text);

    QFont font;
    QHash<QString, Piece> pieces;
};

// `runs` with every glyph moved by `offset`.
QList<QGlyphRun> translated(const QList<QGlyphRun>& runs, const QPointF& offset);
