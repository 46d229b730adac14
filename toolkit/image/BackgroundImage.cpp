#include "toolkit/image/BackgroundImage.h"

#include "core/image/SchoolPictureName.h"

#include "core/image/PictureRefused.h"
#include "toolkit/image/LargeImage.h"
#include "toolkit/kernel/Logging.h"

#include <QBackingStore>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPaintEvent>
#include <QPainter>

#include <algorithm>
#include <chrono>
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

// The picture in the file `name`, at `size`; a null image where there is no such file: most schools
// have no picture of their own. Throws where there is one that cannot be shown.
QImage decodeFile(const QString& name, const QSize& size, const BackgroundImage::Decoder& decoder,
                  const std::stop_token& stop)
{
    // Only a file is opened: opening a pipe of that name would wait for a writer for good.
    const QFileInfo info(name);
    if (info.exists() && !info.isFile())
        throw PictureRefused(PictureRefusal::NotAFile);
    QFile file(name);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Unbuffered)) {
        if (file.exists())
            throw PictureRefused(PictureRefusal::CannotOpen, file.errorString().toStdString());
        return QImage();
    }
    return decoder(file, size, stop);
}

bool isBuiltIn(const QString& name)
{
    return name.startsWith(QLatin1Char(':'));
}

std::string fileNameOf(const QString& name)
{
    return QFileInfo(name).fileName().toStdString();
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
// where none does. A file refused before (`known`) and unchanged since is passed over unread.
BackgroundImage::Decoded BackgroundImage::decodeFirst(const QStringList& pictures, const QSize& size,
                                                      const Decoder& decoder, const std::optional<Refusal>& known,
                                                      const std::stop_token& stop)
{
    std::optional<Refusal> firstRefusal;
    for (const QString& name : pictures) {
        const QFileInfo file(name);
        const Source source{name, file.size(), file.lastModified()};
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
        if (!picture.isNull())
            return Decoded{source, std::move(picture), firstRefusal};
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
    chosen.reset();
    refusal.reset();
    // With no picture of the school's, ours is decoded at the first paint, as quick as it is.
    if (pictures.size() > 1)
        startDecoding();
}

void BackgroundImage::showSchoolPicturesIn(const std::filesystem::path& folder)
{
    QStringList files;
    for (const std::filesystem::path& path : schoolpicturename::inFolder(folder))
        files << QString::fromStdU16String(path.u16string());
    files << pictures.last();
    pictures = std::move(files);
    const QSize size = std::exchange(preparedSize, QSize());
    prepare(size);
    update();
    if (onPictureInUseChanged)
        onPictureInUseChanged();
}

// Decodes the pictures on a thread of its own, which tells the window's thread when it is done.
void BackgroundImage::startDecoding()
{
    const int generation = ++decodings;
    std::promise<Decoded> promise;
    decoding = promise.get_future();
    try {
        decodingThread = std::jthread([this, promise = std::move(promise), pictures = pictures, size = preparedSize,
                                       decoder = decoder, known = refusal,
                                       generation](const std::stop_token& stop) mutable {
            try {
                promise.set_value(decodeFirst(pictures, size, decoder, known, stop));
            } catch (...) {
                promise.set_exception(std::current_exception());
            }
            QMetaObject::invokeMethod(
                this, [this, generation] { takeDecoded(generation); }, Qt::QueuedConnection);
        });
    } catch (const std::system_error& error) {
        // No thread to be had: the first paint decodes them instead.
        qCWarning(lcCountdown, "The picture could not be decoded ahead (%s)", error.what());
        decoding = {};
    }
}

void BackgroundImage::takeDecoded(int generation)
{
    if (generation == decodings && decoding.valid())
        choose(decoding.get());
}

// `picture`, from the pictures' own decoding, is the one shown from now on.
void BackgroundImage::choose(Decoded&& picture)
{
    chosen = picture.source;
    refusal = picture.refusal;
    if (refusal) {
        const QString said = QStringLiteral("%1 (%2)").arg(QDir::toNativeSeparators(refusal->source.name),
                                                           refusal->detail);
        if (said != std::exchange(loggedRefusal, said))
            qCWarning(lcCountdown, "The picture %s is not used: the next one is shown", qUtf8Printable(said));
    }
    decoded = std::move(picture);
    if (shown && *shown != decoded->source) {
        kept = Rows();
        update();
    }
    if (onPictureInUseChanged)
        onPictureInUseChanged();
}

PictureInUse BackgroundImage::pictureInUse() const
{
    PictureInUse use;
    use.decoding = decoding.valid();
    if (chosen && !chosen->name.isEmpty() && !isBuiltIn(chosen->name))
        use.schoolFile = fileNameOf(chosen->name);
    if (refusal) {
        use.refusedFile = fileNameOf(refusal->source.name);
        use.refusal = refusal->reason;
    }
    return use;
}

// The chosen picture once more, for a repaint after it was let go: on this thread while its file is
// unchanged, else looked for anew on the decoding thread, black shown meanwhile. Where
// no thread can be had, or there is nothing but the built-in picture, on this thread.
void BackgroundImage::decodeAgain()
{
    if (chosen) {
        const QFileInfo file(chosen->name);
        if (chosen->name.isEmpty() || Source{chosen->name, file.size(), file.lastModified()} == *chosen) {
            Decoded again = decodeFirst({chosen->name}, preparedSize, decoder, {}, {});
            if (!again.picture.isNull() || chosen->name.isEmpty()) {
                decoded = std::move(again);
                return;
            }
        }
        startDecoding();
    }
    if (decoding.valid())
        decoded = Decoded{};
    else
        choose(decodeFirst(pictures, preparedSize, decoder, refusal, {}));
}

const QImage& BackgroundImage::decodedPicture()
{
    if (!decoded) {
        using namespace std::chrono_literals;
        if (!decoding.valid())
            decodeAgain();
        else if (decoding.wait_for(0s) == std::future_status::ready)
            choose(decoding.get());
        else
            // Black until the school's picture is ready: decoding ours beside it would
            // hold two pictures at once.
            decoded = Decoded{};
    }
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
