#include "toolkit/image/BackgroundImage.h"

#include "core/image/PictureRefused.h"
#include "core/image/SchoolPictureName.h"
#include "core/io/PathText.h"
#include "core/io/RegularFile.h"
#include "toolkit/image/LargeImage.h"
#include "toolkit/kernel/Logging.h"

#include <QBackingStore>
#include <QCoreApplication>
#include <QFile>
#include <QPaintEvent>
#include <QPainter>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <utility>

namespace {

// Rows are stretched in bands of this many rows, counted from the top, and kept in whole bands,
// so that the kept rows also hold the next repaint a few rows off. Qt's smooth drawing gives a row
// the same pixels whichever band it is drawn in, as long as the band is as wide as the picture:
// its steps along a row start at the band's left edge.
constexpr int band = 64;

// How long the first frame waits for its picture: ours takes some 20 ms at 1080p, 50 at 4K. Then
// black shows until it is ready.
constexpr std::chrono::milliseconds firstFrameLimit{150};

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

bool isBuiltIn(const std::filesystem::path& name)
{
    return name.native().starts_with(':');
}

// The picture in the file `name`, at `size`; a null image where there is no such file: most schools
// have no picture of their own. Throws where there is one that cannot be shown. A school's file is
// opened by its name in the system's own bytes, only where it is a file no larger than a picture
// can be, and read a piece at a time.
QImage decodeFile(const std::filesystem::path& name, const QSize& size, const BackgroundImage::Decoder& decoder,
                  const std::stop_token& stop)
{
    QFile file;
    if (isBuiltIn(name)) {
        file.setFileName(QString::fromStdString(pathtext::utf8(name)));
        file.open(QIODevice::ReadOnly);
        return decoder(file, size, stop);
    }
    const regularfile::Opened opened = regularfile::open(name, schoolpicturename::maxBytes);
    switch (opened.problem) {
    case FileProblem::None: break;
    case FileProblem::Missing: return QImage();
    case FileProblem::NotAFile: throw PictureRefused(PictureRefusal::NotAFile);
    case FileProblem::TooLarge: throw PictureRefused(PictureRefusal::TooLarge);
    case FileProblem::NoPermission: throw PictureRefused(PictureRefusal::CannotOpen, "Permission denied");
    default: throw PictureRefused(PictureRefusal::CannotOpen, "it cannot be read");
    }
    if (!file.open(opened.descriptor, QIODevice::ReadOnly | QIODevice::Unbuffered, QFileDevice::AutoCloseHandle)) {
        regularfile::close(opened.descriptor);
        throw PictureRefused(PictureRefusal::CannotOpen, file.errorString().toStdString());
    }
    return decoder(file, size, stop);
}

// The picture at an eighth of its size: a few hundred kilobytes at 4K. Drawn in bands as the
// repaints are, not by QImage::scaled, whose smooth scaling of a large picture starts Qt's thread
// pool, and with it a wake-up of each of its threads 30 s later.
QImage previewOf(const QImage& picture)
{
    if (picture.isNull())
        return QImage();
    const QSize size(std::max(1, picture.width() / 8), std::max(1, picture.height() / 8));
    return scaledRows(picture, size, 0, size.height());
}

std::string fileNameOf(const std::filesystem::path& name)
{
    return pathtext::utf8(name.filename());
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

BackgroundImage::BackgroundImage(std::vector<std::filesystem::path> files, QWidget* parent, Decoder decode)
    : QWidget(parent), pictures(std::move(files)), decoder(std::move(decode)), worker(this)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
}

BackgroundImage::~BackgroundImage() = default;

// The first of `pictures` that decodes, at `size`, and which file it came from; a null picture
// where none does. A file refused before (`known`) and unchanged since is passed over unread.
BackgroundImage::Decoded BackgroundImage::decodeFirst(const std::vector<std::filesystem::path>& pictures,
                                                      const QSize& size, const Decoder& decoder,
                                                      const std::optional<Refusal>& known, const std::stop_token& stop)
{
    std::optional<Refusal> firstRefusal;
    for (const std::filesystem::path& name : pictures) {
        const Source source{name, isBuiltIn(name) ? std::nullopt : FileStamp::of(name)};
        if (known && known->source == source) {
            firstRefusal = firstRefusal.value_or(*known);
            continue;
        }
        std::optional<Refusal> refusal;
        QImage picture;
        try {
            picture = decodeFile(name, size, decoder, stop);
        } catch (const PictureRefused& refused) {
            refusal = Refusal{source, refused.reason(), QString::fromUtf8(refused.what())};
        } catch (const std::bad_alloc& error) {
            refusal = Refusal{source, PictureRefusal::TooLarge, QStringLiteral("it is too large: ") + error.what()};
        } catch (const std::exception& error) {
            refusal = Refusal{source, PictureRefusal::Damaged,
                              QStringLiteral("its decoding failed: ") + QString::fromLocal8Bit(error.what())};
        }
        if (!firstRefusal && refusal)
            firstRefusal = refusal;
        if (!picture.isNull()) {
            QImage preview = previewOf(picture);
            return Decoded{source, std::move(picture), std::move(preview), firstRefusal};
        }
    }
    return Decoded{{}, {}, {}, firstRefusal};
}

void BackgroundImage::prepare(const QSize& size)
{
    if (size == preparedSize || size.isEmpty())
        return;
    preparedSize = size;
    kept = Rows();
    decoded.reset();
    shown.reset();
    chosen.reset();
    refusal.reset();
    startDecoding();
}

// The picture shown stays on the screen until the next is decoded whole: the screen goes from one
// to the other in one repaint, never through black or the built-in picture.
void BackgroundImage::showSchoolPictures(std::vector<std::filesystem::path> files)
{
    files.push_back(pictures.back());
    pictures = std::move(files);
    if (preparedSize.isEmpty())
        return;
    refusal.reset();
    startDecoding();
    if (onPictureInUseChanged)
        onPictureInUseChanged();
}

// Decodes the pictures on the worker, calling off a decoding that is no longer wanted without
// waiting for it.
void BackgroundImage::startDecoding()
{
    worker.callOff();
    decoding = true;
    worker.run([pictures = pictures, size = preparedSize, decoder = decoder, known = refusal](
                   const std::stop_token& stop) { return decodeFirst(pictures, size, decoder, known, stop); },
               [this](Decoded picture) {
                   decoding = false;
                   choose(std::move(picture));
               });
}

// `picture`, from the pictures' own decoding, is the one shown from now on.
void BackgroundImage::choose(Decoded&& picture)
{
    chosen = picture.source;
    refusal = picture.refusal;
    if (refusal) {
        const QString said = QStringLiteral("%1 (%2)").arg(QString::fromStdString(pathtext::utf8(refusal->source.name)),
                                                           refusal->detail);
        if (said != std::exchange(loggedRefusal, said))
            qCWarning(lcCountdown, "The picture %s is not used: the next one is shown", qUtf8Printable(said));
    }
    preview = std::exchange(picture.preview, QImage());
    decoded = std::move(picture);
    if (shown && *shown != decoded->source) {
        kept = Rows();
        update();
    } else if (!drawnFromPreview.isEmpty()) {
        update(drawnFromPreview);
        toDrawSharp += drawnFromPreview;
    }
    drawnFromPreview = QRegion();
    if (onPictureInUseChanged)
        onPictureInUseChanged();
}

PictureInUse BackgroundImage::pictureInUse() const
{
    PictureInUse use;
    use.decoding = decoding;
    if (chosen && !chosen->name.empty() && !isBuiltIn(chosen->name))
        use.schoolFile = fileNameOf(chosen->name);
    if (refusal) {
        use.refusedFile = fileNameOf(refusal->source.name);
        use.refusal = refusal->reason;
    }
    return use;
}

// The picture to draw from; none while it is decoded, beside this thread, after it was let go.
// With nothing at all to show yet (the first frame), the picture is waited for a moment.
const QImage* BackgroundImage::decodedPicture()
{
    if (!decoded && decoding && preview.isNull() && worker.waitUntilIdle(firstFrameLimit))
        QCoreApplication::sendPostedEvents(this, QEvent::MetaCall);
    if (!decoded) {
        if (!decoding)
            startDecoding();
        return nullptr;
    }
    if (!shown) {
        shown = decoded->source;
    } else if (*shown != decoded->source) {
        // The file changed since the screen was painted from it: all of it is painted anew.
        shown = decoded->source;
        kept = Rows();
        update();
    }
    return &decoded->picture;
}

// Rows from the decoded picture; while it is decoded again, from its preview (black before the
// first), to be drawn again once it is back.
BackgroundImage::Rows BackgroundImage::stretchedRows(int top, int height)
{
    if (const QImage* picture = decodedPicture())
        return Rows{top, scaledRows(*picture, preparedSize, top, height)};
    drawnFromPreview += QRect(0, top, preparedSize.width(), height);
    return Rows{top, scaledRows(preview, preparedSize, top, height)};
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
    if (kept.holds(rows))
        return kept;
    Rows stretched = stretchedRows(keep.top(), keep.height());
    // Rows drawn from the preview are not kept: they are drawn sharp once the picture is back.
    if (decoded)
        kept = stretched;
    return stretched;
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
    toDrawSharp = QRegion();
    const QImage* picture = decodedPicture();
    for (int top = 0; top < preparedSize.height(); top += band) {
        const QRect rows(0, top, preparedSize.width(), std::min(band, preparedSize.height() - top));
        // The first paint at a size fills a new backing store of many megabytes, 33 at 4K.
        mapBackingStoreAhead(this, rows);
        drawFrom(painter, rowsFor(rows, keep), rows);
        if (!picture)
            continue;
        // Qt's smooth scaling reads the two picture rows either side of where a row falls.
        const qint64 nextRow = static_cast<qint64>(rows.bottom() + 1) * picture->height() / preparedSize.height();
        largeimage::releaseRows(*picture, 0, static_cast<int>(nextRow) - 2);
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
    // Until a repaint reaches past the kept rows, the decoded picture is not needed, unless parts
    // drawn from the preview are still to be drawn sharp (a tick may come before their repaint).
    toDrawSharp -= event->region();
    if (!pictureNeeded && toDrawSharp.isEmpty())
        decoded.reset();
}
