#pragma once

#include <QByteArray>
#include <QImage>
#include <QSize>

// Decodes a JPEG with libjpeg, at the smallest of its scales (1/8, 1/4, 1/2, 1/1) that still
// covers `atLeast`, so that a picture shown small is never decoded at full size.
// Gives a null image for data that is no JPEG.
namespace jpegdecoder {

QImage decode(const QByteArray& jpeg, const QSize& atLeast);

} // namespace jpegdecoder
