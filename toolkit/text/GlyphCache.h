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

// Glyph images drawn once and then copied. Qt draws glyphs larger than 64 pixels from their
// outlines every time, which costs milliseconds a line at the sizes a wall display uses.
class GlyphCache {
public:
    // A glyph of a font, and where its origin on the baseline goes.
    struct Glyph {
        QRawFont font;
        quint32 index = 0;
        QPointF position;
    };

    // One glyph's image and where it goes.
    struct Placed {
        QImage image;
        QPoint position;
        QRect area() const { return QRect(position, image.size()); }
        bool operator==(const Placed& other) const
        {
            return position == other.position && image.cacheKey() == other.image.cacheKey();
        }
    };

    // Glyphs are kept for one color; another color starts the cache afresh.
    void setColor(const QColor& value);
    std::vector<Placed> place(const std::vector<Glyph>& toPlace);

    static std::vector<Glyph> glyphsOf(const QList<QGlyphRun>& runs);

private:
    QImage render(const QRawFont& font, quint32 index) const;

    QColor color;
    QHash<std::pair<QRawFont, quint32>, std::pair<QImage, QPoint>> glyphs;
};
