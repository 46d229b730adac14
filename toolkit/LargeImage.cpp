/*
 * Makes large 32-bit pictures in memory aligned to huge pages, and has rows of an existing picture
 * mapped before they are written. Both use madvise and ignore its result, so a refusal changes no
 * pixels. Outside Linux the first gives a plain QImage and the second does nothing.
 */
#include "toolkit/LargeImage.h"

#ifdef __linux__
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#endif

QImage largeImage(int width, int height, QImage::Format format)
{
#ifdef __linux__
    constexpr std::size_t hugePage = 2 << 20;
    const qsizetype bytesPerLine = static_cast<qsizetype>(width) * 4;
    const std::size_t bytes = static_cast<std::size_t>(bytesPerLine) * static_cast<std::size_t>(height);
    if (QImage::toPixelFormat(format).bitsPerPixel() == 32 && bytes >= hugePage) {
        // aligned_alloc wants a multiple of the alignment: 3840 x 2160 needs 33,177,600 bytes,
        // rounded up to 16 huge pages.
        const std::size_t rounded = (bytes + hugePage - 1) / hugePage * hugePage;
        if (void* memory = std::aligned_alloc(hugePage, rounded)) {
            madvise(memory, rounded, MADV_HUGEPAGE);
            // Qt calls std::free on the memory once the last image sharing it is gone.
            return QImage(static_cast<uchar*>(memory), width, height, bytesPerLine, format, std::free, memory);
        }
    }
#endif
    return QImage(width, height, format);
}

void mapRowsAhead(const QImage& image, int top, int height)
{
#ifdef __linux__
    const int first = std::max(top, 0);
    const int end = std::min(top + height, image.height());
    if (first >= end)
        return;
    const std::uintptr_t pageSize = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
    // madvise refuses a start that is not page-aligned, hence the rounding down.
    const auto start = reinterpret_cast<std::uintptr_t>(image.constScanLine(first)) & ~(pageSize - 1);
    const auto stop = reinterpret_cast<std::uintptr_t>(image.constScanLine(end - 1) + image.bytesPerLine());
    // Only hints: where the system refuses them, the writes fault page by page as before.
    madvise(reinterpret_cast<void*>(start), stop - start, MADV_HUGEPAGE);
    madvise(reinterpret_cast<void*>(start), stop - start, MADV_POPULATE_WRITE);
#else
    Q_UNUSED(image);
    Q_UNUSED(top);
    Q_UNUSED(height);
#endif
}
