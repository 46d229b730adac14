#include "toolkit/LargeImage.h"

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>

namespace {

// Only hints: where the system does not know or refuses them, the memory is mapped page by page
// as it is written, as without them.
void adviseHugePages([[maybe_unused]] void* start, [[maybe_unused]] std::size_t length)
{
#ifdef MADV_HUGEPAGE
    madvise(start, length, MADV_HUGEPAGE);
#endif
}

void adviseSmallPages([[maybe_unused]] void* start, [[maybe_unused]] std::size_t length)
{
#ifdef MADV_NOHUGEPAGE
    madvise(start, length, MADV_NOHUGEPAGE);
#endif
}

void adviseMappingNow([[maybe_unused]] void* start, [[maybe_unused]] std::size_t length)
{
#ifdef MADV_POPULATE_WRITE
    madvise(start, length, MADV_POPULATE_WRITE);
#endif
}

} // namespace

QImage largeImage(int width, int height, QImage::Format format)
{
    constexpr std::size_t hugePage = 2 << 20;
    const qsizetype bytesPerLine = static_cast<qsizetype>(width) * 4;
    const std::size_t bytes = static_cast<std::size_t>(bytesPerLine) * static_cast<std::size_t>(height);
    if (QImage::toPixelFormat(format).bitsPerPixel() == 32 && bytes >= hugePage) {
        const std::size_t rounded = (bytes + hugePage - 1) / hugePage * hugePage;
        if (void* memory = std::aligned_alloc(hugePage, rounded)) {
            // The picture's last huge page is only partly filled: mapped whole, the part past the
            // picture would hold memory that nothing uses. It takes small pages, even where the
            // system gives huge ones unasked.
            const std::size_t whole = bytes / hugePage * hugePage;
            adviseHugePages(memory, whole);
            adviseSmallPages(static_cast<uchar*>(memory) + whole, rounded - whole);
            return QImage(static_cast<uchar*>(memory), width, height, bytesPerLine, format, std::free, memory);
        }
    }
    return QImage(width, height, format);
}

void mapRowsAhead(const QImage& image, int top, int height)
{
    const int first = std::max(top, 0);
    const int end = std::min(top + height, image.height());
    if (first >= end)
        return;
    const std::uintptr_t pageSize = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
    const uchar* from = image.constScanLine(first);
    const uchar* to = image.constScanLine(end - 1) + image.bytesPerLine();
    // From the start of its first page: advice is taken for whole pages only.
    uchar* start = const_cast<uchar*>(from - reinterpret_cast<std::uintptr_t>(from) % pageSize);
    const auto length = static_cast<std::size_t>(to - start);
    adviseHugePages(start, length);
    adviseMappingNow(start, length);
}
