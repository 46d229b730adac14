#include "toolkit/widgets/PixelBorder.h"

#include <QPainter>

#include <cmath>

namespace pixelborder {

namespace {

// The first and the last pixel wholly within [from, to), in device pixels: where Qt's clip of a
// widget that stands between pixels ends is its own to round.
std::pair<int, int> pixelsWithin(qreal from, qreal to)
{
    return {static_cast<int>(std::ceil(from)), static_cast<int>(std::floor(to)) - 1};
}

} // namespace

void draw(QPainter& painter, const QRect& area, const QColor& color)
{
    // Where the area falls on the device, which may be between pixels: a widget at 55 points
    // stands at 68.75 pixels at 125 %.
    const QTransform toDevice = painter.deviceTransform();
    const QRectF onDevice = toDevice.mapRect(QRectF(area));
    const auto [left, right] = pixelsWithin(onDevice.left(), onDevice.right());
    const auto [top, bottom] = pixelsWithin(onDevice.top(), onDevice.bottom());
    painter.save();
    painter.setWorldTransform(toDevice.inverted(), true);
    const int width = right - left + 1;
    const int height = bottom - top + 1;
    painter.fillRect(QRect(left, top, width, 1), color);
    painter.fillRect(QRect(left, bottom, width, 1), color);
    painter.fillRect(QRect(left, top, 1, height), color);
    painter.fillRect(QRect(right, top, 1, height), color);
    painter.restore();
}

} // namespace pixelborder
