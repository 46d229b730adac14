#pragma once

#include <QImage>
#include <QString>

#include <cmath>

// A picture of a screen at the scale `ratio`, for widgets to be rendered on as they paint the
// screen, magenta wherever nothing was painted.
inline QImage emptyScreen(const QSize& size, qreal ratio)
{
    QImage screen(static_cast<int>(std::ceil(size.width() * ratio)), static_cast<int>(std::ceil(size.height() * ratio)),
                  QImage::Format_RGB32);
    screen.fill(Qt::magenta);
    screen.setDevicePixelRatio(ratio);
    return screen;
}

// The first pixel, in device pixels, where the two differ; empty where none does.
inline QString firstDifference(const QImage& shown, const QImage& expected)
{
    if (shown.size() != expected.size())
        return QStringLiteral("size %1 x %2").arg(shown.width()).arg(shown.height());
    for (int y = 0; y < shown.height(); ++y) {
        for (int x = 0; x < shown.width(); ++x) {
            if (shown.pixel(x, y) != expected.pixel(x, y))
                return QStringLiteral("at %1, %2").arg(x).arg(y);
        }
    }
    return QString();
}
