#pragma once

#include <QIODevice>
#include <QImage>
#include <QSize>

#include <stop_token>

// Decodes a JPEG with libjpeg (CMYK and YCCK ones in their colours), upright by its Exif orientation, reading it a
// piece at a time so that a photo of many megapixels is never held whole: at the smallest of libjpeg's scales (eighths)
// that still covers `atLeast` as shown, and where one direction is still twice as long as needed or more, averaged down
// in whole steps as the rows are read. Throws PictureRefused for data that is no JPEG, is cut off or damaged, holds
// more than 100 million pixels, needs more than 64 MB to decode (a progressive one of over about 20 million pixels),
// has more than 500 scans or takes more than 5 s, and when `stop` is requested.
namespace jpegdecoder {

QImage decode(QIODevice& source, const QSize& atLeast, std::stop_token stop = {});

} // namespace jpegdecoder
