#pragma once

#include <QColor>
#include <QHash>
#include <QImage>
#include <QList>
#include <QPoint>
#include <QPointF>
#include <QRawFont>

#include <utility>
#include <vector>

class QGlyphRun;
class QPainter;

// Glyph images drawn once and then copied. Qt draws glyphs larger than 64 pixels from their
// outlines every time, which costs milliseconds a line at the sizes a wall display uses. The
// images kept take at most `maxBytes`: a title of many characters at a size of hundreds would
// otherwise take gigabytes. Glyphs past it are drawn from their outlines at each paint.
class GlyphCache {
public:
    // A glyph of a font, and where its origin on the baseline goes.
    struct Glyph {
        QRawFont font;
        quint32 index = 0;
        QPointF position;
    };

    static constexpr qsizetype maxBytes = 4 << 20;

    // One glyph and the area it covers: its image, or none where it is drawn from its outline.
    struct Placed {
        Glyph glyph;
        QImage image;
        QRect area;
        bool holds(const Glyph& other) const
        {
            return glyph.index == other.index && glyph.position == other.position && glyph.font == other.font;
        }
        bool operator==(const Placed& other) const
        {
            return area == other.area && glyph.index == other.glyph.index && glyph.font == other.glyph.font &&
                glyph.position == other.glyph.position && image.cacheKey() == other.image.cacheKey();
        }
    };

    // Glyphs are kept for one color; another color starts the cache afresh, and is told.
    bool setColor(const QColor& value);
    // Puts the placed glyphs in `placed` in place of what it held. A glyph that `before` (placed by
    // this cache, in its color) holds at the same place in the line is taken from it as it is: a
    // countdown's second changes a digit or two of its line.
    void place(const std::vector<Glyph>& toPlace, std::vector<Placed>& placed, const std::vector<Placed>& before = {});
    void draw(QPainter& painter, const Placed& placed) const;

    static std::vector<Glyph> glyphsOf(const QList<QGlyphRun>& runs);

private:
    QImage render(const QRawFont& font, quint32 index, const QRect& area) const;

    QColor color;
    // Each glyph's area, and its image while the images kept stay within maxBytes.
    struct Drawn {
        QImage image;
        QRect area;
    };
    QHash<std::pair<QRawFont, quint32>, Drawn> glyphs;
    qsizetype keptBytes = 0;
};
