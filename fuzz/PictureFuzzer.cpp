// Any file in place of the school's picture, decoded as the display decodes it: libjpeg through
// our source, the Exif placement and the averaging down. The first two bytes choose the size
// asked for. The picture decodes, covering that size in its upright form or as large as it is, or
// is refused; nothing is read or written outside what was given and what was made.
#include "core/image/PictureRefused.h"
#include "toolkit/image/JpegDecoder.h"

#include <QBuffer>

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 2)
        return 0;
    const QSize atLeast(1 + data[0] % 64 * 8, 1 + data[1] % 64 * 8);
    QByteArray bytes(reinterpret_cast<const char*>(data + 2), static_cast<qsizetype>(size - 2));
    QBuffer source(&bytes);
    source.open(QIODevice::ReadOnly);
    try {
        const QImage picture = jpegdecoder::decode(source, atLeast);
        if (picture.isNull() || picture.format() != QImage::Format_RGB32)
            std::abort();
        // Every pixel read once: a row left unwritten or placed outside shows to the sanitizers.
        std::uint32_t sum = 0;
        for (int y = 0; y < picture.height(); ++y) {
            const auto* row = reinterpret_cast<const std::uint32_t*>(picture.constScanLine(y));
            for (int x = 0; x < picture.width(); ++x)
                sum += row[x];
        }
        if (sum == 1)
            return 1;
    } catch (const PictureRefused&) {}
    return 0;
}
