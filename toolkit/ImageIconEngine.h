#pragma once

#include "toolkit/QtCompat.h"

#include <QImage>

// An icon drawn from one image, scaled down on each request. Unlike Qt's own icons it keeps nothing in
// Qt's pixmap cache, whose clean-up timer would otherwise wake the program once, 30 s after start.
class ImageIconEngine : public qtcompat::SizedIconEngine {
public:
    explicit ImageIconEngine(QImage picture);

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override;
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override;
    QList<QSize> sizes() const override;
    QIconEngine* clone() const override;

private:
    QImage image;
};
