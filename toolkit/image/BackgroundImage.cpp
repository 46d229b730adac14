#include "toolkit/image/BackgroundImage.h"

#include "toolkit/image/LargeImage.h"
#include "toolkit/kernel/Logging.h"

#include <QBackingStore>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPaintEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <system_error>
#include <utility>

namespace {

// Rows are stretched in bands of this many rows, counted from the top, and kept in whole bands,
// so that the kept rows also hold the next repaint a few rows off. Qt's smooth drawing gives a row
// the same pixels whichever band it is drawn in, as long as the band is as wide as the picture:
// its steps along a row start at the band's left edge.
constexpr int band = 64;

// Rows `top` to `top + height` of `picture` stretched to `size`; black where there is no picture.
QImage scaledRows(const QImage& picture, const QSize& size, int top, int height)
{
    QImage rows(size.width(), height, QImage::Format_RGB32);
    if (picture.isNull()) {
        rows.fill(Qt::black);
        return rows;
    }
    QPainter painter(&rows);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.translate(0, -top);
    // A band at a time: Qt hands a drawing of more than about a hundred rows to its own thread
    // pool, whose threads, idle from then on, would each wake once more, 30 s later, to end.
    for (int y = top; y < top + height; y += band) {
        painter.setClipRect(0, y, size.width(), std::min(band, top + height - y));
        painter.drawImage(QRect(QPoint(0, 0), size), picture);
    }
    return rows;
}

// The picture in the file `name`, at `size`; a null image, and why in `refusal`, where it cannot be
// decoded. No word for a file that is not there: most schools have no picture of their own.
QImage decodeFile(const QString& name, const QSize& size, const BackgroundImage::Decoder& decoder, QString& refusal)
{
    // Only a file is opened: opening a pipe of that name would wait for a writer for good.
    const QFileInfo info(name);
    if (info.exists() && !info.isFile()) {
        refusal = QStringLiteral("it is not a file");
        return QImage();
    }
    QFile file(name);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Unbuffered)) {
        if (file.exists())
            refusal = QStringLiteral("it cannot be opened: ") + file.errorString();
        return QImage();
    }
    try {
        QImage picture = decoder(file, size);
        if (picture.isNull())
            refusal = QStringLiteral("it is no JPEG, PNG or BMP picture, or is damaged or too large");
        return picture;
    } catch (const std::exception& error) {
        refusal = QStringLiteral("its decoding failed: ") + QString::fromLocal8Bit(error.what());
    } catch (...) {
        refusal = QStringLiteral("its decoding failed");
    }
    return QImage();
}

// Maps the memory behind `rows` of `widget` in its window's backing store ahead of painting them.
void mapBackingStoreAhead(QWidget* widget, const QRect& rows)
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
    const int top = widget->mapTo(widget->window(), rows.topLeft()).y();
    largeimage::mapRowsAhead(*image, static_cast<int>(top * ratio), static_cast<int>(std::ceil(rows.height() * ratio)));
}

} // namespace

BackgroundImage::BackgroundImage(QStringList files, QWidget* parent, Decoder decode)
    : QWidget(parent), pictures(std::move(files)), decoder(std::move(decode))
{
    setAttribute(Qt::WA_OpaquePaintEvent);
}

BackgroundImage::~BackgroundImage() = default;

// The first of `pictures` that decodes, at `size`, and which file it came from; a null picture
// where none does.
BackgroundImage::Decoded BackgroundImage::decodeFirst(const QStringList& pictures, const QSize& size,
                                                      const Decoder& decoder)
{
    QString firstRefusal;
    for (const QString& name : pictures) {
        const QFileInfo file(name);
        QString refusal;
        Decoded decoded{{name, file.size(), file.lastModified()}, decodeFile(name, size, decoder, refusal), {}};
        if (firstRefusal.isEmpty() && !refusal.isEmpty())
            firstRefusal = QStringLiteral("%1 (%2)").arg(QDir::toNativeSeparators(name), refusal);
        if (!decoded.picture.isNull()) {
            decoded.refusal = firstRefusal;
            return decoded;
        }
    }
    return Decoded{{}, {}, firstRefusal};
}

void BackgroundImage::prepare(const QSize& size)
{
    if (size == preparedSize || size.isEmpty())
        return;
    preparedSize = size;
    kept = Rows();
    decoded.reset();
    shown.reset();
    try {
        decoding = std::async(std::launch::async, decodeFirst, pictures, size, decoder);
    } catch (const std::system_error& error) {
        // No thread to be had: the first paint decodes it instead.
        qCWarning(lcCountdown, "The picture could not be decoded ahead (%s)", error.what());
        decoding = {};
    }
}

const QImage& BackgroundImage::decodedPicture()
{
    if (!decoded)
        decoded = decoding.valid() ? decoding.get() : decodeFirst(pictures, preparedSize, decoder);
    if (!decoded->refusal.isEmpty() && decoded->refusal != std::exchange(loggedRefusal, decoded->refusal))
        qCWarning(lcCountdown, "The picture %s is not used: the next one is shown", qUtf8Printable(decoded->refusal));
    if (!shown) {
        shown = decoded->source;
    } else if (*shown != decoded->source) {
        // The file changed since the screen was painted from it: all of it is painted anew.
        shown = decoded->source;
        kept = Rows();
        update();
    }
    return decoded->picture;
}

BackgroundImage::Rows BackgroundImage::stretchedRows(int top, int height)
{
    return Rows{top, scaledRows(decodedPicture(), preparedSize, top, height)};
}

void BackgroundImage::drawFrom(QPainter& painter, const Rows& rows, const QRect& area)
{
    const QRect common = area & QRect(0, rows.top, rows.image.width(), rows.image.height());
    if (!common.isEmpty())
        painter.drawImage(common.topLeft(), rows.image, common.translated(0, -rows.top));
}

// The stretched rows to draw the band `rows` from: the kept ones where it lies behind the
// countdown (`keep`), stretched anew where they do not hold it; any other band stretched for this
// draw only, so that a larger repaint holds no more than one band besides the kept ones.
BackgroundImage::Rows BackgroundImage::rowsFor(const QRect& rows, const QRect& keep)
{
    if (!keep.contains(rows))
        return stretchedRows(rows.top(), rows.height());
    if (!kept.holds(rows))
        kept = stretchedRows(keep.top(), keep.height());
    return kept;
}

void BackgroundImage::paintPart(QPainter& painter, const QRect& part)
{
    const QRect keep = bandsBehind(keptFor);
    const QRect bands = bandsHolding(part);
    const int end = bands.top() + bands.height();
    for (int top = bands.top(); top < end; top += band) {
        const QRect rows(0, top, bands.width(), std::min(band, end - top));
        drawFrom(painter, rowsFor(rows, keep), part & rows);
    }
}

void BackgroundImage::keepRowsBehind(QWidget* widget)
{
    keptFor = widget;
}

// The whole bands that hold `widget`'s rows; none where it is hidden.
QRect BackgroundImage::bandsBehind(const QWidget* widget) const
{
    if (!widget || widget->isHidden())
        return QRect();
    const QRect area = QRect(widget->mapTo(window(), QPoint(0, 0)) - mapTo(window(), QPoint(0, 0)), widget->size()) &
        QRect(QPoint(0, 0), preparedSize);
    return area.isEmpty() ? QRect() : bandsHolding(area);
}

// The whole bands that hold `area`'s rows.
QRect BackgroundImage::bandsHolding(const QRect& area) const
{
    const int first = area.top() / band * band;
    const int end = std::min(preparedSize.height(), (area.bottom() / band + 1) * band);
    return QRect(0, first, preparedSize.width(), end - first);
}

void BackgroundImage::paintWhole(QPainter& painter)
{
    const QRect keep = bandsBehind(keptFor);
    kept = Rows();
    const QImage& picture = decodedPicture();
    for (int top = 0; top < preparedSize.height(); top += band) {
        const QRect rows(0, top, preparedSize.width(), std::min(band, preparedSize.height() - top));
        // The first paint at a size fills a new backing store of many megabytes, 33 at 4K.
        mapBackingStoreAhead(this, rows);
        drawFrom(painter, rowsFor(rows, keep), rows);
        // Qt's smooth scaling reads the two picture rows either side of where a row falls.
        const qint64 nextRow = static_cast<qint64>(rows.bottom() + 1) * picture.height() / preparedSize.height();
        largeimage::releaseRows(picture, 0, static_cast<int>(nextRow) - 2);
    }
    decoded.reset();
}

void BackgroundImage::resizeEvent(QResizeEvent*)
{
    prepare(size());
}

void BackgroundImage::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    if (event->region() == QRegion(rect())) {
        paintWhole(painter);
        return;
    }
    bool pictureNeeded = false;
    // One rectangle at a time: Qt copies a picture straight into a rectangular clip, but under any
    // other clip it blends it span by span and hands larger areas to its thread pool.
    for (const QRect& part : event->region()) {
        painter.setClipRect(part);
        if (kept.holds(part)) {
            drawFrom(painter, kept, part);
        } else {
            paintPart(painter, part);
            pictureNeeded = true;
        }
    }
    // Until a repaint reaches past the kept rows, the decoded picture is not needed.
    if (!pictureNeeded)
        decoded.reset();
}
