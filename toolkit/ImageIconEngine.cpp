#include "toolkit/ImageIconEngine.h"

#include <QPainter>
#include <QPixmap>

ImageIconEngine::ImageIconEngine(QImage picture) : image(std::move(picture))
{}

void ImageIconEngine::paint(QPainter* painter, const QRect& rect, QIcon::Mode, QIcon::State)
{
    painter->drawImage(rect, image);
}

// As with Qt's own icons: the size asked for or smaller, never larger than the image.
QPixmap ImageIconEngine::pixmap(const QSize& size, QIcon::Mode, QIcon::State)
{
    const QSize fitted = image.size().scaled(size, Qt::KeepAspectRatio).boundedTo(image.size());
    if (fitted == image.size())
        return QPixmap::fromImage(image);
    return QPixmap::fromImage(image.scaled(fitted, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
}

QList<QSize> ImageIconEngine::sizes() const
{
    return {image.size()};
}

QIconEngine* ImageIconEngine::clone() const
{
    return new ImageIconEngine(image);
}
