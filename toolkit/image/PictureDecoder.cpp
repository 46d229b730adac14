/*
 * Sends data that starts like a JPEG to jpegdecoder and everything else through Qt's reader, which
 * goes by content. A PNG or BMP must pass the format and size checks before its pixels are
 * decoded, and comes back at full size, whatever `atLeast` asks. Failures leave as PictureRefused.
 */
#include "toolkit/image/PictureDecoder.h"

#include "core/image/PictureRefused.h"
#include "toolkit/image/JpegDecoder.h"

#include <QImageReader>

#include <utility>

namespace picturedecoder {

namespace {

constexpr qint64 maxWholeBytes = 64LL << 20;

// Reads of `source` that fail once `stop` is requested, so that a PNG or BMP decoded whole by Qt
// ends when it is called off.
class StoppableReads : public QIODevice {
public:
    StoppableReads(QIODevice& from, std::stop_token calledOff) : source(from), stop(std::move(calledOff))
    {
        // Unbuffered, so that this device's position is always the source's.
        open(QIODevice::ReadOnly | QIODevice::Unbuffered);
    }

    bool isSequential() const override { return source.isSequential(); }
    qint64 size() const override { return source.size(); }
    bool seek(qint64 position) override { return QIODevice::seek(position) && source.seek(position); }

protected:
    qint64 readData(char* data, qint64 maxSize) override
    {
        // -1 is a read error to Qt, so its decoder gives up at its next read.
        return stop.stop_requested() ? -1 : source.read(data, maxSize);
    }
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    QIODevice& source;
    const std::stop_token stop;
};

void throwIfCalledOff(const std::stop_token& stop)
{
    if (stop.stop_requested())
        throw PictureRefused(PictureRefusal::TooSlow);
}

bool isJpeg(QIODevice& source)
{
    // Peeking leaves both bytes in place for the decoder that follows.
    return source.peek(2) == QByteArrayLiteral("\xff\xd8");
}

} // namespace

QImage decode(QIODevice& source, const QSize& atLeast, std::stop_token stop)
{
    if (isJpeg(source))
        return jpegdecoder::decode(source, atLeast, std::move(stop));
    StoppableReads reads(source, stop);
    QImageReader reader(&reads);
    reader.setDecideFormatFromContent(true);
    const QByteArray format = reader.format();
    // A stop makes the reads fail, which would otherwise pass for an unknown format.
    throwIfCalledOff(stop);
    if (format != "png" && format != "bmp")
        throw PictureRefused(PictureRefusal::NotAPicture);
    const QSize size = reader.size();
    if (!size.isValid())
        throw PictureRefused(PictureRefusal::Damaged);
    // At 4 bytes a pixel, 4096 by 4096 is exactly 64 MB and passes; one more row is refused.
    if (static_cast<qint64>(size.width()) * size.height() * 4 > maxWholeBytes)
        throw PictureRefused(PictureRefusal::TooLarge);
    QImage picture = reader.read();
    // Before the null check, so that a stopped read is not reported as damage.
    throwIfCalledOff(stop);
    if (picture.isNull())
        throw PictureRefused(PictureRefusal::Damaged);
    return picture.convertToFormat(QImage::Format_RGB32);
}

} // namespace picturedecoder
