#include "toolkit/BackgroundImage.h"

#include "toolkit/JpegDecoder.h"

#include <QPaintEvent>
#include <QPainter>

BackgroundImage::BackgroundImage(QByteArray picture, QWidget* parent) : QWidget(parent), jpeg(std::move(picture))
{
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void BackgroundImage::resizeEvent(QResizeEvent*)
{
    if (size().isEmpty()) {
        scaled = QPixmap();
        return;
    }
    const QImage decoded = jpegdecoder::decode(jpeg, size());
    scaled = decoded.isNull()
        ? QPixmap()
        : QPixmap::fromImage(decoded.scaled(size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
}

void BackgroundImage::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    if (scaled.isNull()) {
        painter.fillRect(event->rect(), palette().window());
        return;
    }
    painter.drawPixmap(event->rect(), scaled, event->rect());
}
