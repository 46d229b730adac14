/*
 * Decodes a JPEG from memory straight into the rows of a 32-bit image. decode() owns the libjpeg
 * state and the image; decodeInto() runs the library's calls in their fixed order. Any fatal error
 * jumps back into decodeInto(), which frees the decoder, and decode() then gives a null image.
 */
#include "toolkit/JpegDecoder.h"

#include "toolkit/LargeImage.h"

#include <csetjmp>
#include <cstdio>

#include <jpeglib.h>

namespace jpegdecoder {

namespace {

// `library` must stay first: onError() casts libjpeg's pointer to it back to the whole struct.
struct ErrorManager {
    jpeg_error_mgr library;
    std::jmp_buf failed;
};

void onError(j_common_ptr info)
{
    std::longjmp(reinterpret_cast<ErrorManager*>(info->err)->failed, 1);
}

void onMessage(j_common_ptr, int)
{}

// The largest reduction whose result is still at least `atLeast` in both directions.
unsigned scaleDenominator(unsigned width, unsigned height, const QSize& atLeast)
{
    // For 4000x3000 and at least 900x700, 1/8 gives 500x375, too small; 1/4 gives 1000x750, so 4
    // is returned. Sizes round up, as libjpeg's do.
    for (unsigned denominator : {8u, 4u, 2u}) {
        const unsigned scaledWidth = (width + denominator - 1) / denominator;
        const unsigned scaledHeight = (height + denominator - 1) / denominator;
        if (scaledWidth >= static_cast<unsigned>(atLeast.width()) &&
            scaledHeight >= static_cast<unsigned>(atLeast.height()))
            return denominator;
    }
    return 1;
}

// The work that may jump back to setjmp lives here, with nothing to destroy on the way out.
bool decodeInto(const QByteArray& jpeg, const QSize& atLeast, jpeg_decompress_struct& info, ErrorManager& errors,
                QImage& image)
{
    info.err = jpeg_std_error(&errors.library);
    errors.library.error_exit = onError;
    errors.library.emit_message = onMessage;
    // Set before the decoder is created, since creation can already fail and jump here.
    if (setjmp(errors.failed)) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, reinterpret_cast<const unsigned char*>(jpeg.constData()),
                 static_cast<unsigned long>(jpeg.size()));
    jpeg_read_header(&info, TRUE);
    info.scale_num = 1;
    info.scale_denom = scaleDenominator(info.image_width, info.image_height, atLeast);
    // Four bytes a pixel, in the order Format_RGB32 has in little-endian memory, so rows need no
    // conversion.
    info.out_color_space = JCS_EXT_BGRX;
    jpeg_start_decompress(&info);
    image = largeImage(static_cast<int>(info.output_width), static_cast<int>(info.output_height), QImage::Format_RGB32);
    while (info.output_scanline < info.output_height) {
        JSAMPROW row = image.scanLine(static_cast<int>(info.output_scanline));
        jpeg_read_scanlines(&info, &row, 1);
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    return true;
}

} // namespace

QImage decode(const QByteArray& jpeg, const QSize& atLeast)
{
    jpeg_decompress_struct info{};
    ErrorManager errors{};
    QImage image;
    // After a failure the image may be partly filled, so it is dropped.
    if (!decodeInto(jpeg, atLeast, info, errors, image))
        return QImage();
    return image;
}

} // namespace jpegdecoder
