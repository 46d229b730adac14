#include "toolkit/image/JpegDecoder.h"

#include "core/image/ExifOrientation.h"
#include "core/image/PictureRefused.h"
#include "toolkit/image/LargeImage.h"

#include <algorithm>
#include <chrono>
#include <csetjmp>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <utility>

#include <jpeglib.h>

#include <jerror.h>

namespace jpegdecoder {

namespace {

constexpr unsigned long long maxPixels = 100'000'000;
// A progressive picture keeps all of its coefficients while it is decoded, 3 bytes a pixel for
// a photo's usual colour sampling.
constexpr long maxDecoderMemory = 64L << 20;
constexpr std::size_t readSize = 64 << 10;
// A progressive picture may repeat its scans without limit, each costing a pass over all of its
// coefficients: a file of a megabyte could keep the decoder busy for a minute. Cameras and
// editors write about ten.
constexpr int maxScans = 500;
constexpr std::chrono::seconds maxDecodeTime{5};

struct ErrorManager {
    jpeg_error_mgr library;
    std::jmp_buf failed;
    bool abandoned = false; // past its bound of scans or time, or called off
};

void onError(j_common_ptr info)
{
    std::longjmp(reinterpret_cast<ErrorManager*>(info->err)->failed, 1);
}

// libjpeg reports here after each row of blocks it reads or decodes.
struct Progress {
    jpeg_progress_mgr library;
    std::stop_token stop;
    std::chrono::steady_clock::time_point deadline;
};

void onProgress(j_common_ptr common)
{
    const auto* progress = reinterpret_cast<Progress*>(common->progress);
    const auto* info = reinterpret_cast<j_decompress_ptr>(common);
    if (info->input_scan_number > maxScans || progress->stop.stop_requested() ||
        std::chrono::steady_clock::now() > progress->deadline) {
        reinterpret_cast<ErrorManager*>(common->err)->abandoned = true;
        onError(common);
    }
}

// Why libjpeg gave up on the picture in `info`.
PictureRefusal refusalOf(const jpeg_decompress_struct& info, const ErrorManager& errors)
{
    if (errors.abandoned)
        return PictureRefusal::TooSlow;
    switch (errors.library.msg_code) {
    case JERR_NO_SOI: return PictureRefusal::NotAPicture;
    case JERR_NO_BACKING_STORE:
    case JERR_OUT_OF_MEMORY:
        return info.progressive_mode ? PictureRefusal::ProgressiveTooLarge : PictureRefusal::TooLarge;
    default: return PictureRefusal::Damaged;
    }
}

// A warning means damaged data, which libjpeg would show as grey or garbled blocks: such a
// picture is left aside. Stray bytes between markers, which many cameras write, do no harm.
void onMessage(j_common_ptr info, int level)
{
    if (level < 0 && info->err->msg_code != JWRN_EXTRANEOUS_DATA)
        onError(info);
}

struct DeviceSource {
    jpeg_source_mgr library;
    QIODevice* device;
    JOCTET* buffer;
};

void initSource(j_decompress_ptr)
{}

void termSource(j_decompress_ptr)
{}

boolean fillBuffer(j_decompress_ptr info)
{
    auto* source = reinterpret_cast<DeviceSource*>(info->src);
    const qint64 count = source->device->read(reinterpret_cast<char*>(source->buffer), readSize);
    if (count <= 0)
        ERREXIT(info, JERR_INPUT_EOF);
    source->library.next_input_byte = source->buffer;
    source->library.bytes_in_buffer = static_cast<std::size_t>(count);
    return TRUE;
}

void skipData(j_decompress_ptr info, long count)
{
    jpeg_source_mgr& source = *info->src;
    while (count > static_cast<long>(source.bytes_in_buffer)) {
        count -= static_cast<long>(source.bytes_in_buffer);
        fillBuffer(info);
    }
    if (count > 0) {
        source.next_input_byte += count;
        source.bytes_in_buffer -= static_cast<std::size_t>(count);
    }
}

void readFrom(jpeg_decompress_struct& info, QIODevice& device)
{
    auto common = reinterpret_cast<j_common_ptr>(&info);
    auto* source = static_cast<DeviceSource*>((*info.mem->alloc_small)(common, JPOOL_PERMANENT, sizeof(DeviceSource)));
    source->device = &device;
    source->buffer = static_cast<JOCTET*>((*info.mem->alloc_small)(common, JPOOL_PERMANENT, readSize));
    source->library.next_input_byte = nullptr;
    source->library.bytes_in_buffer = 0;
    source->library.init_source = initSource;
    source->library.fill_input_buffer = fillBuffer;
    source->library.skip_input_data = skipData;
    source->library.resync_to_restart = jpeg_resync_to_restart;
    source->library.term_source = termSource;
    info.src = &source->library;
}

int orientationOf(const jpeg_decompress_struct& info)
{
    for (jpeg_saved_marker_ptr marker = info.marker_list; marker; marker = marker->next) {
        const std::string_view segment(reinterpret_cast<const char*>(marker->data), marker->data_length);
        if (const std::optional<int> orientation = exiforientation::read(segment))
            return *orientation;
    }
    return 1;
}

bool isTurned(int orientation)
{
    return orientation >= 5;
}

// The fewest eighths at which the picture still covers `atLeast` in both directions.
unsigned scaleEighths(unsigned width, unsigned height, const QSize& atLeast)
{
    for (unsigned eighths = 1; eighths < 8; ++eighths) {
        const unsigned scaledWidth = (width * eighths + 7) / 8;
        const unsigned scaledHeight = (height * eighths + 7) / 8;
        if (scaledWidth >= static_cast<unsigned>(atLeast.width()) &&
            scaledHeight >= static_cast<unsigned>(atLeast.height()))
            return eighths;
    }
    return 8;
}

// Where the pixels of the stored picture go in the upright one: the first one's place, and the
// steps, in pixels of the upright picture, to the next pixel of a row and to the next row.
struct Placement {
    std::uint32_t* first;
    std::ptrdiff_t alongRow;
    std::ptrdiff_t acrossRows;
};

Placement placementIn(QImage& upright, int orientation)
{
    const std::ptrdiff_t line = upright.bytesPerLine() / 4;
    const int right = upright.width() - 1;
    const int bottom = upright.height() - 1;
    const auto at = [&upright](int x, int y) { return reinterpret_cast<std::uint32_t*>(upright.scanLine(y)) + x; };
    switch (orientation) {
    case 2: return {at(right, 0), -1, line};
    case 3: return {at(right, bottom), -1, -line};
    case 4: return {at(0, bottom), 1, -line};
    case 5: return {at(0, 0), line, 1};
    case 6: return {at(right, 0), line, -1};
    case 7: return {at(right, bottom), -line, -1};
    case 8: return {at(0, bottom), -line, 1};
    default: return {at(0, 0), 1, line};
    }
}

// A product of two 8-bit values, scaled back to 8 bits, rounded.
unsigned scaledProduct(unsigned a, unsigned b)
{
    return (a * b + 127) / 255;
}

// The inks of a CMYK or YCCK picture (a print shop's, Photoshop's) as the screen's colours, in
// place: CMYK pixels are 4 bytes, as BGRX ones. Files with Adobe's marker, nearly all of them,
// store the inks inverted.
void inksToColours(JSAMPROW row, JDIMENSION width, bool inverted)
{
    for (JDIMENSION x = 0; x < width; ++x) {
        JSAMPLE* pixel = row + std::size_t{4} * x;
        const auto ink = [&](int channel) { return inverted ? pixel[channel] : 255u - pixel[channel]; };
        const unsigned cyan = ink(0);
        const unsigned magenta = ink(1);
        const unsigned yellow = ink(2);
        const unsigned black = ink(3);
        pixel[0] = static_cast<JSAMPLE>(scaledProduct(yellow, black));
        pixel[1] = static_cast<JSAMPLE>(scaledProduct(magenta, black));
        pixel[2] = static_cast<JSAMPLE>(scaledProduct(cyan, black));
        pixel[3] = 255;
    }
}

// One row into `row`, in BGRX whatever the picture's colour space.
void readRow(jpeg_decompress_struct& info, JSAMPROW row)
{
    jpeg_read_scanlines(&info, &row, 1);
    if (info.out_color_space == JCS_CMYK)
        inksToColours(row, info.output_width, info.saw_Adobe_marker);
}

void readStraight(jpeg_decompress_struct& info, QImage& image)
{
    while (info.output_scanline < info.output_height)
        readRow(info, image.scanLine(static_cast<int>(info.output_scanline)));
}

// Reads the rows, averaging each block of `across` by `down` pixels into one, and places the
// results upright. The buffers come from libjpeg's own pool, which it frees however it ends.
// Sums fit 32 bits: a block is at most 2 by 65,500 pixels of 255, or the whole of a picture of
// at most 100 million pixels decoded at 1/8.
void readAveraged(jpeg_decompress_struct& info, QImage& upright, int orientation, unsigned across, unsigned down)
{
    auto common = reinterpret_cast<j_common_ptr>(&info);
    const unsigned width = info.output_width / across;
    const unsigned height = info.output_height / down;
    JSAMPARRAY row = (*info.mem->alloc_sarray)(common, JPOOL_IMAGE, info.output_width * 4, 1);
    auto* sums = static_cast<std::uint32_t*>(
        (*info.mem->alloc_large)(common, JPOOL_IMAGE, std::size_t{width} * 3 * sizeof(std::uint32_t)));
    std::memset(sums, 0, std::size_t{width} * 3 * sizeof(std::uint32_t));
    const Placement placement = placementIn(upright, orientation);
    const std::uint32_t area = across * down;
    while (info.output_scanline < info.output_height) {
        const unsigned y = info.output_scanline;
        readRow(info, row[0]);
        if (y / down >= height)
            continue;
        for (unsigned x = 0; x < width * across; ++x)
            for (unsigned channel = 0; channel < 3; ++channel)
                sums[x / across * 3 + channel] += row[0][x * 4 + channel];
        if (y % down != down - 1)
            continue;
        std::uint32_t* target = placement.first + static_cast<std::ptrdiff_t>(y / down) * placement.acrossRows;
        for (unsigned x = 0; x < width; ++x, target += placement.alongRow) {
            const auto average = [&](unsigned channel) { return (sums[x * 3 + channel] + area / 2) / area; };
            *target = 0xff000000u | average(2) << 16 | average(1) << 8 | average(0);
        }
        std::memset(sums, 0, std::size_t{width} * 3 * sizeof(std::uint32_t));
    }
}

// The work that may jump back to setjmp lives here, with nothing to destroy on the way out.
// Whatever the picture is refused for goes to `refusal`.
bool decodeInto(QIODevice& device, const QSize& atLeast, jpeg_decompress_struct& info, ErrorManager& errors,
                Progress& progress, QImage& image, PictureRefusal& refusal)
{
    info.err = jpeg_std_error(&errors.library);
    errors.library.error_exit = onError;
    errors.library.emit_message = onMessage;
    if (setjmp(errors.failed)) {
        refusal = refusalOf(info, errors);
        jpeg_destroy_decompress(&info);
        return false;
    }
    jpeg_create_decompress(&info);
    info.mem->max_memory_to_use = maxDecoderMemory;
    progress.library.progress_monitor = onProgress;
    info.progress = &progress.library;
    readFrom(info, device);
    jpeg_save_markers(&info, JPEG_APP0 + 1, 0xffff);
    jpeg_read_header(&info, TRUE);
    if (static_cast<unsigned long long>(info.image_width) * info.image_height > maxPixels) {
        refusal = PictureRefusal::TooLarge;
        jpeg_destroy_decompress(&info);
        return false;
    }
    const int orientation = orientationOf(info);
    const QSize stored = isTurned(orientation) ? atLeast.transposed() : atLeast;
    const QSize needed = stored.expandedTo(QSize(1, 1));
    info.scale_num = scaleEighths(info.image_width, info.image_height, needed);
    info.scale_denom = 8;
    const bool inks = info.jpeg_color_space == JCS_CMYK || info.jpeg_color_space == JCS_YCCK;
    info.out_color_space = inks ? JCS_CMYK : JCS_EXT_BGRX;
    jpeg_start_decompress(&info);
    const unsigned across = std::max(1u, info.output_width / static_cast<unsigned>(needed.width()));
    const unsigned down = std::max(1u, info.output_height / static_cast<unsigned>(needed.height()));
    const QSize reduced(static_cast<int>(info.output_width / across), static_cast<int>(info.output_height / down));
    const QSize upright = isTurned(orientation) ? reduced.transposed() : reduced;
    image = largeimage::create(upright.width(), upright.height(), QImage::Format_RGB32);
    // No memory for the picture: libjpeg must not be handed rows that are not there.
    if (image.isNull()) {
        refusal = PictureRefusal::TooLarge;
        jpeg_destroy_decompress(&info);
        return false;
    }
    if (orientation == 1 && across == 1 && down == 1)
        readStraight(info, image);
    else
        readAveraged(info, image, orientation, across, down);
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    return true;
}

} // namespace

QImage decode(QIODevice& source, const QSize& atLeast, std::stop_token stop)
{
    jpeg_decompress_struct info{};
    ErrorManager errors{};
    Progress progress{{}, std::move(stop), std::chrono::steady_clock::now() + maxDecodeTime};
    QImage image;
    PictureRefusal refusal = PictureRefusal::Damaged;
    if (!decodeInto(source, atLeast, info, errors, progress, image, refusal))
        throw PictureRefused(refusal);
    return image;
}

} // namespace jpegdecoder
