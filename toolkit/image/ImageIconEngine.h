#pragma once

#include "toolkit/kernel/QtCompat.h"

#include <QImage>
#include <QString>

// An icon drawn from one picture file, read and scaled down on each request. Unlike Qt's own icons it
// keeps nothing in Qt's pixmap cache, whose clean-up timer would otherwise wake the program once,
// 30 s after start; and it holds no decoded picture between requests, which come only when a
// window is made or the system asks for another size.
class ImageIconEngine : public qtcompat::SizedIconEngine {
public:
    explicit ImageIconEngine(QString pictureFile);

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override;
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override;
    QList<QSize> sizes() const override;
    QIconEngine* clone() const override;

private:
    QImage picture() const;

    QString fileName;
};
