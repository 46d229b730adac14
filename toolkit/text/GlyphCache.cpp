/*
 * Draws glyphs from images rendered once per font and index, in a single colour. glyphsOf()
 * flattens glyph runs, place() gives each glyph its image and whole-pixel area, and draw() paints
 * the result. Once the byte budget is spent, further glyphs get no image and are drawn directly.
 */
#include "toolkit/text/GlyphCache.h"

#include <QGlyphRun>
#include <QPainter>

namespace {

constexpr int margin = 2;

QRect imageArea(const QRawFont& font, quint32 index)
{
    // Bounds from (0.3, -9.6) to (5.5, 0) align to 6 by 10 pixels at (0, -10), and the margin
    // makes that 10 by 14 at (-2, -12).
    return font.boundingRect(index).toAlignedRect().adjusted(-margin, -margin, margin, margin);
}

} // namespace

// True means the images in earlier Placed lists have the old colour, so such a list must not be
// passed to place() as `before`.
bool GlyphCache::setColor(const QColor& value)
{
    if (value == color)
        return false;
    color = value;
    glyphs.clear();
    keptBytes = 0;
    return true;
}

QImage GlyphCache::render(const QRawFont& font, quint32 index, const QRect& area) const
{
    QImage image(area.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QGlyphRun single;
    single.setRawFont(font);
    single.setGlyphIndexes({index});
    // Moves the area's top left corner to the image's: an area at (-2, -12) puts the origin at (2,
    // 12).
    single.setPositions({QPointF(-area.x(), -area.y())});
    QPainter painter(&image);
    painter.setPen(color);
    painter.drawGlyphRun(QPointF(0, 0), single);
    return image;
}

void GlyphCache::place(const std::vector<Glyph>& toPlace, std::vector<Placed>& placed,
                       const std::vector<Placed>& before)
{
    // Cleared before `before` is read, so the two must be different vectors.
    placed.clear();
    for (const Glyph& glyph : toPlace) {
        const std::size_t at = placed.size();
        if (at < before.size() && before[at].holds(glyph)) {
            placed.push_back(before[at]);
            continue;
        }
        const auto key = std::pair(glyph.font, glyph.index);
        auto drawn = glyphs.constFind(key);
        if (drawn == glyphs.constEnd()) {
            const QRect area = imageArea(glyph.font, glyph.index);
            const qsizetype bytes = qsizetype{4} * area.width() * area.height();
            const bool kept = keptBytes + bytes <= maxBytes;
            if (kept)
                keptBytes += bytes;
            // A glyph over the budget is entered too, with a null image, so its area is not
            // measured again.
            drawn = glyphs.insert(key, {kept ? render(glyph.font, glyph.index, area) : QImage(), area});
        }
        placed.push_back(Placed{glyph, drawn->image, drawn->area.translated(glyph.position.toPoint())});
    }
}

void GlyphCache::draw(QPainter& painter, const Placed& placed) const
{
    if (!placed.image.isNull()) {
        painter.drawImage(placed.area.topLeft(), placed.image);
        return;
    }
    // Where the image would have put it: the glyph's origin at the whole pixel its position rounds to.
    QGlyphRun single;
    single.setRawFont(placed.glyph.font);
    single.setGlyphIndexes({placed.glyph.index});
    single.setPositions({QPointF(placed.glyph.position.toPoint())});
    painter.setPen(color);
    painter.drawGlyphRun(QPointF(0, 0), single);
}

std::vector<GlyphCache::Glyph> GlyphCache::glyphsOf(const QList<QGlyphRun>& runs)
{
    std::vector<Glyph> glyphs;
    for (const QGlyphRun& run : runs) {
        const QRawFont font = run.rawFont();
        const auto indexes = run.glyphIndexes();
        const auto positions = run.positions();
        for (qsizetype i = 0; i < indexes.size(); ++i)
            glyphs.push_back({font, indexes[i], positions[i]});
    }
    return glyphs;
}
