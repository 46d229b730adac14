#include "toolkit/image/PictureDecoder.h"

#include "toolkit/image/JpegDecoder.h"

#include <QImageReader>

namespace picturedecoder {

namespace {

constexpr qint64 maxWholeBytes = 64LL << 20;

bool isJpeg(QIODevice& source)
{
    return source.peek(2) == QByteArrayLiteral("\xff\xd8");
}

} // namespace

QImage decode(QIODevice& source, const QSize& atLeast)
{
    if (isJpeg(source))
        return jpegdecoder::decode(source, atLeast);
    QImageReader reader(&source);
    reader.setDecideFormatFromContent(true);
    const QByteArray format = reader.format();
    if (format != "png" && format != "bmp")
        return QImage();
    const QSize size = reader.size();
    if (!size.isValid() || static_cast<qint64>(size.width()) * size.height() * 4 > maxWholeBytes)
        return QImage();
    QImage picture = reader.read();
    if (picture.isNull())
        return QImage();
    return picture.convertToFormat(QImage::Format_RGB32);
}

} // namespace picturedecoder
