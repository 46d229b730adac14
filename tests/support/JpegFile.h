#pragma once

#include <QColor>
#include <QImage>
#include <QList>
#include <QString>
#include <QTransform>

#include <algorithm>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include <jpeglib.h>

// JPEG files made with libjpeg, as a camera or an editor stores them.
namespace jpegfile {

struct Options {
    int orientation = 0; // the Exif orientation recorded, 0 for no Exif data
    bool bigEndianExif = false;
    bool progressive = false;
    bool grey = false;
    bool cmyk = false; // stored in inks, inverted as Adobe's marker says, as Photoshop stores them
    // Progressive in one DC scan and one AC scan, grey, with the AC scan repeated to make this many
    // scans in all: libjpeg reads every repeat again without a warning.
    int scans = 0;
};

// `jpeg`, made with the scans of `Options::scans`, with its second scan repeated to make `scans`.
inline std::string withRepeatedScans(const std::string& jpeg, int scans)
{
    // The second scan, its Huffman table first, begins at the first marker after the first
    // scan's coded data, where 0xff is followed by neither a stuffed 0 nor a restart marker.
    const std::size_t firstScan = jpeg.find("\xff\xda");
    std::size_t second = firstScan + 2 +
        (static_cast<unsigned char>(jpeg[firstScan + 2]) << 8 | static_cast<unsigned char>(jpeg[firstScan + 3]));
    while (!(jpeg[second] == '\xff' && jpeg[second + 1] != 0 && (jpeg[second + 1] & 0xf8) != 0xd0))
        ++second;
    const std::size_t end = jpeg.size() - 2;
    std::string repeated = jpeg.substr(0, end);
    for (int scan = 2; scan < scans; ++scan)
        repeated += jpeg.substr(second, end - second);
    return repeated + "\xff\xd9";
}

// An APP1 segment whose Exif data records `orientation` and nothing else.
inline std::string exifSegment(int orientation, bool bigEndian)
{
    const auto number = [bigEndian](unsigned value, int size) {
        std::string bytes(static_cast<std::size_t>(size), '\0');
        for (int index = 0; index < size; ++index)
            bytes[static_cast<std::size_t>(bigEndian ? size - 1 - index : index)] = static_cast<char>(value >>
                                                                                                      (8 * index));
        return bytes;
    };
    return std::string("Exif\0\0", 6) + (bigEndian ? "MM" : "II") + number(42, 2) + number(8, 4) + number(1, 2) +
        number(0x0112, 2) + number(3, 2) + number(1, 4) + number(static_cast<unsigned>(orientation), 2) + number(0, 2) +
        number(0, 4);
}

// A JPEG of `width` by `height` pixels whose rows `row` writes, three bytes (red, green, blue) a
// pixel, or one (grey) with `options.grey`.
inline std::string encode(int width, int height, const std::function<void(int, unsigned char*)>& row,
                          const Options& options = {})
{
    jpeg_compress_struct info{};
    jpeg_error_mgr errors{};
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&info, &buffer, &size);
    info.image_width = static_cast<JDIMENSION>(width);
    info.image_height = static_cast<JDIMENSION>(height);
    info.input_components = options.grey ? 1 : options.cmyk ? 4 : 3;
    info.in_color_space = options.grey ? JCS_GRAYSCALE : options.cmyk ? JCS_CMYK : JCS_RGB;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, 95, TRUE);
    if (options.progressive)
        jpeg_simple_progression(&info);
    static const jpeg_scan_info dcThenAc[] = {{1, {0}, 0, 0, 0, 0}, {1, {0}, 1, 63, 0, 0}};
    if (options.scans > 0) {
        info.scan_info = dcThenAc;
        info.num_scans = 2;
    }
    jpeg_start_compress(&info, TRUE);
    if (options.orientation != 0) {
        const std::string exif = exifSegment(options.orientation, options.bigEndianExif);
        jpeg_write_marker(&info, JPEG_APP0 + 1, reinterpret_cast<const JOCTET*>(exif.data()),
                          static_cast<unsigned>(exif.size()));
    }
    std::vector<unsigned char> line(static_cast<std::size_t>(width) * (options.grey ? 1 : 3));
    std::vector<unsigned char> inks(static_cast<std::size_t>(width) * 4);
    for (int y = 0; y < height; ++y) {
        row(y, line.data());
        JSAMPROW rows[] = {line.data()};
        if (options.cmyk) {
            // No black ink, and each colour's ink inverted: the red, green and blue bytes themselves.
            for (std::size_t x = 0; x < static_cast<std::size_t>(width); ++x) {
                std::copy(line.begin() + static_cast<std::ptrdiff_t>(3 * x),
                          line.begin() + static_cast<std::ptrdiff_t>(3 * x + 3),
                          inks.begin() + static_cast<std::ptrdiff_t>(4 * x));
                inks[4 * x + 3] = 255;
            }
            rows[0] = inks.data();
        }
        jpeg_write_scanlines(&info, rows, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    std::string bytes(reinterpret_cast<const char*>(buffer), size);
    std::free(buffer);
    return options.scans > 0 ? withRepeatedScans(bytes, options.scans) : bytes;
}

inline std::string encode(const QImage& picture, const Options& options = {})
{
    const QImage rgb = picture.convertToFormat(QImage::Format_RGB888);
    return encode(
        rgb.width(), rgb.height(),
        [&rgb, &options](int y, unsigned char* line) {
            const uchar* pixels = rgb.constScanLine(y);
            for (std::size_t x = 0; x < static_cast<std::size_t>(rgb.width()); ++x) {
                if (options.grey)
                    line[x] = pixels[3 * x];
                else
                    std::copy(pixels + 3 * x, pixels + 3 * x + 3, line + 3 * x);
            }
        },
        options);
}

// What turns a picture stored with Exif `orientation` upright, as the Exif standard defines it:
// applied by QImage::transformed(), whose y axis points down, so that rotate(90) turns clockwise.
inline QTransform uprightTransform(int orientation)
{
    switch (orientation) {
    case 2: return QTransform::fromScale(-1, 1);
    case 3: return QTransform().rotate(180);
    case 4: return QTransform::fromScale(1, -1);
    case 5: return QTransform().rotate(90) * QTransform::fromScale(-1, 1);
    case 6: return QTransform().rotate(90);
    case 7: return QTransform().rotate(90) * QTransform::fromScale(1, -1);
    case 8: return QTransform().rotate(270);
    default: return QTransform();
    }
}

// `upright` as a camera holding it turned stores it, with Exif `orientation` saying how.
inline QImage storedTurned(const QImage& upright, int orientation)
{
    return upright.transformed(uprightTransform(orientation).inverted());
}

// Three blocks across and two down, no two of one color: any turn or mirror shows.
inline QImage blocksPicture(int blockSize, bool grey = false)
{
    const QList<QColor> colors = grey
        ? QList<QColor>{QColor(0, 0, 0),       QColor(50, 50, 50),    QColor(100, 100, 100),
                        QColor(150, 150, 150), QColor(200, 200, 200), QColor(250, 250, 250)}
        : QList<QColor>{Qt::red, Qt::green, Qt::blue, Qt::yellow, Qt::magenta, Qt::cyan};
    QImage picture(3 * blockSize, 2 * blockSize, QImage::Format_RGB32);
    for (int index = 0; index < 6; ++index) {
        for (int y = 0; y < blockSize; ++y)
            for (int x = 0; x < blockSize; ++x)
                picture.setPixelColor(index % 3 * blockSize + x, index / 3 * blockSize + y, colors[index]);
    }
    return picture;
}

// The first block whose middle in `image` (a picture of blocks, stretched to any size) shows
// another color than in `upright`, as a message; empty where every one matches, within what
// JPEG's compression changes.
inline QString blocksMismatch(const QImage& image, const QImage& upright)
{
    const auto middle = [](const QImage& picture, int index) {
        return picture.pixelColor(picture.width() * (2 * (index % 3) + 1) / 6,
                                  picture.height() * (2 * (index / 3) + 1) / 4);
    };
    for (int index = 0; index < 6; ++index) {
        const QColor seen = middle(image, index);
        const QColor expected = middle(upright, index);
        if (std::abs(seen.red() - expected.red()) > 16 || std::abs(seen.green() - expected.green()) > 16 ||
            std::abs(seen.blue() - expected.blue()) > 16)
            return QStringLiteral("block %1: %2 instead of %3").arg(index).arg(seen.name(), expected.name());
    }
    return QString();
}

} // namespace jpegfile
