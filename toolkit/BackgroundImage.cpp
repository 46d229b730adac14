#include "toolkit/BackgroundImage.h"

#include "toolkit/JpegDecoder.h"
#include "toolkit/LargeImage.h"

#include <QBackingStore>
#include <QFile>
#include <QPaintEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <thread>

namespace {

// Rows `top` to `top + height` of the picture stretched to `size`.
QImage scaledRows(const QImage& picture, const QSize& size, int top, int height)
{
    QImage rows = largeImage(size.width(), height, QImage::Format_RGB32);
    if (picture.isNull()) {
        rows.fill(Qt::black);
        return rows;
    }
    QPainter painter(&rows);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.translate(0, -top);
    // A band at a time: Qt hands a drawing of more than about a hundred rows to its own thread
    // pool, whose threads, idle from then on, would each wake once more, 30 s later, to end.
    constexpr int band = 64;
    for (int y = top; y < top + height; y += band) {
        painter.setClipRect(0, y, size.width(), std::min(band, top + height - y));
        painter.drawImage(QRect(QPoint(0, 0), size), picture);
    }
    return rows;
}

// The first of `pictures` that decodes, at `size`; a null image where none does.
QImage decodeFirst(const QStringList& pictures, const QSize& size)
{
    for (const QString& name : pictures) {
        QFile file(name);
        if (!file.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
            continue;
        QImage picture = jpegdecoder::decode(file, size);
        if (!picture.isNull())
            return picture;
    }
    return QImage();
}

// Maps the memory behind `widget` in its window's backing store ahead of painting all of it.
void mapBackingStoreAhead(QWidget* widget)
{
    QBackingStore* store = widget->window()->backingStore();
    // A store that was never sized has no paint device yet: Windows' hands out a dangling one.
    if (!store || store->size().isEmpty())
        return;
    const QPaintDevice* device = store->paintDevice();
    if (!device || device->devType() != QInternal::Image)
        return;
    const auto* image = static_cast<const QImage*>(device);
    const qreal ratio = image->devicePixelRatio();
    const int top = widget->mapTo(widget->window(), QPoint(0, 0)).y();
    mapRowsAhead(*image, static_cast<int>(top * ratio), static_cast<int>(std::ceil(widget->height() * ratio)));
}

} // namespace

BackgroundImage::BackgroundImage(QStringList files, QWidget* parent) : QWidget(parent), pictures(std::move(files))
{
    setAttribute(Qt::WA_OpaquePaintEvent);
}

BackgroundImage::~BackgroundImage() = default;

void BackgroundImage::prepare(const QSize& size)
{
    if (size == preparedSize || size.isEmpty())
        return;
    preparedSize = size;
    pending.clear();
    stripes.clear();
    std::shared_future<QImage> decoded = std::async(std::launch::async, decodeFirst, pictures, size).share();
    const int count = static_cast<int>(std::clamp(std::thread::hardware_concurrency(), 1u, 4u));
    for (int index = 0; index < count; ++index) {
        const int top = size.height() * index / count;
        const int height = size.height() * (index + 1) / count - top;
        pending.push_back(std::async(std::launch::async, [decoded, size, top, height] {
            return Stripe{top, scaledRows(decoded.get(), size, top, height)};
        }));
    }
}

void BackgroundImage::takeScaled()
{
    for (auto& stripe : pending)
        stripes.push_back(stripe.get());
    pending.clear();
}

QSize BackgroundImage::scaledSize()
{
    takeScaled();
    int height = 0;
    for (const Stripe& stripe : stripes)
        height += stripe.image.height();
    return stripes.empty() ? QSize() : QSize(stripes.front().image.width(), height);
}

void BackgroundImage::resizeEvent(QResizeEvent*)
{
    prepare(size());
}

void BackgroundImage::paintEvent(QPaintEvent* event)
{
    takeScaled();
    // The first paint at a size fills a new backing store of many megabytes, 33 at 4K. Only now,
    // with the decoded picture freed, so that the two are never held at once.
    if (event->rect() == rect())
        mapBackingStoreAhead(this);
    QPainter painter(this);
    if (stripes.empty()) {
        painter.fillRect(event->rect(), palette().window());
        return;
    }
    // One rectangle at a time: Qt copies a picture straight into a rectangular clip, but under any
    // other clip it blends it span by span and hands larger areas to its thread pool.
    for (const QRect& part : event->region()) {
        painter.setClipRect(part);
        for (const Stripe& stripe : stripes) {
            const QRect area = part & QRect(0, stripe.top, stripe.image.width(), stripe.image.height());
            if (!area.isEmpty())
                painter.drawImage(area.topLeft(), stripe.image, area.translated(0, -stripe.top));
        }
    }
}
