#pragma once

#include <QIODevice>
#include <QImage>
#include <QSize>

#include <stop_token>

// Decodes a picture a teacher may put in place of the built-in one, whatever its name says: a JPEG
// (jpegdecoder), or a PNG or BMP, which are decoded whole and so refused where that would take more
// memory than a progressive JPEG may (64 MB: about 16 million pixels). Throws PictureRefused for
// anything else, for what is damaged or too large, and once `stop` is requested.
namespace picturedecoder {

QImage decode(QIODevice& source, const QSize& atLeast, std::stop_token stop = {});

} // namespace picturedecoder
