#pragma once

#include <QColor>
#include <QRect>

class QPainter;

// A one-pixel border as Windows draws a box's: one whole line of the screen's own pixels on each
// side at any display scale. Qt's own one-point lines fall between pixels at 125 % or 175 %, and
// draw some sides twice as thick and others not at all.
namespace pixelborder {

// Around the inside of `area`, in the painter's coordinates, on its device's pixels.
void draw(QPainter& painter, const QRect& area, const QColor& color);

} // namespace pixelborder
