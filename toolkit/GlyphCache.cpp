/*
 * Draws each glyph once into a small transparent image and turns glyph runs into lists of those
 * images with their positions.
 */
#include "toolkit/GlyphCache.h"

#include <QGlyphRun>
#include <QPainter>

namespace {

constexpr int margin = 2;

QRect imageArea(const QRawFont& font, quint32 index)
{
    return font.boundingRect(index).toAlignedRect().adjusted(-margin, -margin, margin, margin);
}

} // namespace

void GlyphCache::setColor(const QColor& value)
{
    if (value == color)
        return;
    color = value;
    // The key holds font and glyph index but no colour, so images in the old colour would
    // otherwise be found again.
    glyphs.clear();
}

QImage GlyphCache::render(const QRawFont& font, quint32 index) const
{
    const QRect area = imageArea(font, index);
    QImage image(area.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QGlyphRun single;
    single.setRawFont(font);
    single.setGlyphIndexes({index});
    // Shifts the glyph so that its area starts at the image's corner: a box starting at (1, -20)
    // gives an area from (-1, -22), and the origin is drawn at (1, 22).
    single.setPositions({QPointF(-area.x(), -area.y())});
    QPainter painter(&image);
    painter.setPen(color);
    painter.drawGlyphRun(QPointF(0, 0), single);
    return image;
}

std::vector<GlyphCache::Placed> GlyphCache::place(const QList<QGlyphRun>& runs)
{
    std::vector<Placed> placed;
    for (const QGlyphRun& run : runs) {
        const QRawFont font = run.rawFont();
        const QList<quint32> indexes = run.glyphIndexes();
        const QList<QPointF> positions = run.positions();
        for (qsizetype i = 0; i < indexes.size(); ++i) {
            const auto key = std::pair(font, indexes[i]);
            auto glyph = glyphs.constFind(key);
            if (glyph == glyphs.constEnd())
                glyph = glyphs.insert(key, {render(font, indexes[i]), imageArea(font, indexes[i]).topLeft()});
            // Rounded to whole pixels, so one image serves every position; the stored corner
            // undoes the shift made in render.
            placed.push_back(Placed{glyph->first, positions[i].toPoint() + glyph->second});
        }
    }
    return placed;
}
