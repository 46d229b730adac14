#include "toolkit/image/PictureDecoder.h"

#include "core/image/PictureRefused.h"
#include "toolkit/image/JpegDecoder.h"

#include <QImageReader>

#include <utility>

namespace picturedecoder {

namespace {

constexpr qint64 maxWholeBytes = 64LL << 20;

bool isJpeg(QIODevice& source)
{
    return source.peek(2) == QByteArrayLiteral("\xff\xd8");
}

} // namespace

QImage decode(QIODevice& source, const QSize& atLeast, std::stop_token stop)
{
    if (isJpeg(source))
        return jpegdecoder::decode(source, atLeast, std::move(stop));
    QImageReader reader(&source);
    reader.setDecideFormatFromContent(true);
    const QByteArray format = reader.format();
    if (format != "png" && format != "bmp")
        throw PictureRefused(PictureRefusal::NotAPicture);
    const QSize size = reader.size();
    if (!size.isValid())
        throw PictureRefused(PictureRefusal::Damaged);
    if (static_cast<qint64>(size.width()) * size.height() * 4 > maxWholeBytes)
        throw PictureRefused(PictureRefusal::TooLarge);
    QImage picture = reader.read();
    if (picture.isNull())
        throw PictureRefused(PictureRefusal::Damaged);
    return picture.convertToFormat(QImage::Format_RGB32);
}

} // namespace picturedecoder
