#include "toolkit/image/LargeImage.h"

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>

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

// The memory of one picture, mapped for it alone: once freed it is the system's again at once,
// where the heap would keep it for a later picture.
struct Mapping {
    void* start;
    std::size_t length;
};

void unmap(void* mapping)
{
    const auto* held = static_cast<const Mapping*>(mapping);
    munmap(held->start, held->length);
    delete held;
}

// `length` bytes at a multiple of `alignment`: more is mapped, and what lies before and after the
// aligned part is given back.
void* mapAligned(std::size_t length, std::size_t alignment)
{
    const std::size_t mapped = length + alignment;
    void* start = mmap(nullptr, mapped, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (start == MAP_FAILED)
        return nullptr;
    const auto address = reinterpret_cast<std::uintptr_t>(start);
    const std::uintptr_t aligned = (address + alignment - 1) / alignment * alignment;
    const std::size_t before = aligned - address;
    const std::size_t after = mapped - before - length;
    if (before > 0)
        munmap(start, before);
    if (after > 0)
        munmap(reinterpret_cast<void*>(aligned + length), after); // NOLINT(performance-no-int-to-ptr): page arithmetic
    return reinterpret_cast<void*>(aligned);                      // NOLINT(performance-no-int-to-ptr): page arithmetic
}

} // namespace

QImage largeimage::create(int width, int height, QImage::Format format)
{
    constexpr std::size_t hugePage = 2 << 20;
    const qsizetype bytesPerLine = static_cast<qsizetype>(width) * 4;
    const std::size_t bytes = static_cast<std::size_t>(bytesPerLine) * static_cast<std::size_t>(height);
    if (QImage::toPixelFormat(format).bitsPerPixel() == 32 && bytes >= hugePage) {
        const std::size_t rounded = (bytes + hugePage - 1) / hugePage * hugePage;
        if (void* memory = mapAligned(rounded, hugePage)) {
            // The picture's last huge page is only partly filled: mapped whole, the part past the
            // picture would hold memory that nothing uses. It takes small pages, even where the
            // system gives huge ones unasked.
            const std::size_t whole = bytes / hugePage * hugePage;
            adviseHugePages(memory, whole);
            adviseSmallPages(static_cast<uchar*>(memory) + whole, rounded - whole);
            return QImage(static_cast<uchar*>(memory), width, height, bytesPerLine, format, unmap,
                          new Mapping{memory, rounded});
        }
    }
    return QImage(width, height, format);
}

namespace {

// The addresses of rows `top` to `top + height` of `image`, cut to its rows; empty where none is left.
struct RowBytes {
    std::uintptr_t from = 0;
    std::uintptr_t to = 0;
};

RowBytes rowBytes(const QImage& image, int top, int height)
{
    const int first = std::max(top, 0);
    const int end = std::min(top + height, image.height());
    if (first >= end)
        return {};
    return {reinterpret_cast<std::uintptr_t>(image.constScanLine(first)),
            reinterpret_cast<std::uintptr_t>(image.constScanLine(end - 1) + image.bytesPerLine())};
}

std::uintptr_t pageSize()
{
    return static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
}

} // namespace

void largeimage::mapRowsAhead(const QImage& image, int top, int height)
{
    const RowBytes rows = rowBytes(image, top, height);
    if (rows.from == rows.to)
        return;
    // From the start of its first page: advice is taken for whole pages only.
    const std::uintptr_t start = rows.from / pageSize() * pageSize();
    auto* memory = reinterpret_cast<void*>(start); // NOLINT(performance-no-int-to-ptr): page arithmetic
    adviseHugePages(memory, rows.to - start);
    adviseMappingNow(memory, rows.to - start);
}

void largeimage::releaseRows(const QImage& image, int top, int height)
{
    const RowBytes rows = rowBytes(image, top, height);
    // Only the pages that lie wholly within the rows.
    const std::uintptr_t start = (rows.from + pageSize() - 1) / pageSize() * pageSize();
    const std::uintptr_t stop = rows.to / pageSize() * pageSize();
    if (start >= stop)
        return;
    // NOLINTNEXTLINE(performance-no-int-to-ptr): page arithmetic
    madvise(reinterpret_cast<void*>(start), stop - start, MADV_DONTNEED);
}
