#include "toolkit/LargeImage.h"

#ifdef __linux__
#include <sys/mman.h>

#include <cstdlib>
#endif

QImage largeImage(int width, int height, QImage::Format format)
{
#ifdef __linux__
    constexpr std::size_t hugePage = 2 << 20;
    const qsizetype bytesPerLine = static_cast<qsizetype>(width) * 4;
    const std::size_t bytes = static_cast<std::size_t>(bytesPerLine) * static_cast<std::size_t>(height);
    if (QImage::toPixelFormat(format).bitsPerPixel() == 32 && bytes >= hugePage) {
        const std::size_t rounded = (bytes + hugePage - 1) / hugePage * hugePage;
        if (void* memory = std::aligned_alloc(hugePage, rounded)) {
            madvise(memory, rounded, MADV_HUGEPAGE);
            return QImage(static_cast<uchar*>(memory), width, height, bytesPerLine, format, std::free, memory);
        }
    }
#endif
    return QImage(width, height, format);
}
