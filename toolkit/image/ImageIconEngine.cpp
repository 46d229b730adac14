/*
 * Keeps only the picture's file name and reads the file anew for each drawing, so no decoded
 * pixels are held between calls.
 */
#include "toolkit/image/ImageIconEngine.h"

#include <QImageReader>
#include <QPainter>
#include <QPixmap>

ImageIconEngine::ImageIconEngine(QString pictureFile) : fileName(std::move(pictureFile))
{}

QImage ImageIconEngine::picture() const
{
    return QImage(fileName);
}

void ImageIconEngine::paint(QPainter* painter, const QRect& rect, QIcon::Mode, QIcon::State)
{
    painter->drawImage(rect, picture());
}

// As with Qt's own icons: the size asked for or smaller, never larger than the picture.
QPixmap ImageIconEngine::pixmap(const QSize& size, QIcon::Mode, QIcon::State)
{
    const QImage image = picture();
    // A 256x128 picture asked for at 64x64 gives 64x32; at 512x512 it grows to 512x256, is bounded
    // back to 256x128 and returned unscaled.
    const QSize fitted = image.size().scaled(size, Qt::KeepAspectRatio).boundedTo(image.size());
    if (fitted == image.size())
        return QPixmap::fromImage(image);
    return QPixmap::fromImage(image.scaled(fitted, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
}

QList<QSize> ImageIconEngine::sizes() const
{
    return {QImageReader(fileName).size()};
}

QIconEngine* ImageIconEngine::clone() const
{
    return new ImageIconEngine(fileName);
}
