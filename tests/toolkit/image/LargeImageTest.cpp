// Pictures of many megabytes: their memory mapped ahead keeps what it holds.
#include "support/ApplicationMain.h"
#include "toolkit/image/LargeImage.h"

#include <QTest>

#ifndef _WIN32
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <vector>
#endif

class LargeImageTest : public QObject {
    Q_OBJECT

private slots:
    void mappingRowsAheadKeepsWhatTheyHold()
    {
        // Several megabytes, so that the rows span whole pages and huge pages alike.
        QImage image(1024, 1536, QImage::Format_RGB32);
        for (int y = 0; y < image.height(); ++y) {
            auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
            for (int x = 0; x < image.width(); ++x)
                row[x] = qRgb(x, y, x ^ y);
        }
        const QImage before = image.copy();
        const std::pair<int, int> rows[] = {{0, 1536}, {100, 50}, {-10, 20}, {1530, 100}, {1600, 5}, {7, 0}};
        for (const auto& [top, height] : rows) {
            largeimage::mapRowsAhead(image, top, height);
            QCOMPARE(image, before);
        }
    }

#ifndef _WIN32
    void aPictureHoldsNoMemoryPastItsEnd()
    {
        // Half a 4K screen, as the background is scaled on two cores: its last huge page is only
        // partly filled, and the rest of that page must not be held as well.
        QImage image = largeimage::create(3840, 1080, QImage::Format_RGB32);
        image.fill(Qt::gray);
        constexpr std::uintptr_t hugePage = 2 << 20;
        const auto pageSize = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
        const auto start = reinterpret_cast<std::uintptr_t>(image.constBits());
        QCOMPARE(start % hugePage, std::uintptr_t{0});
        const std::uintptr_t end = start + static_cast<std::uintptr_t>(image.sizeInBytes());
        const std::uintptr_t lastPage = (end - 1) / pageSize * pageSize;
        const std::uintptr_t allocationEnd = (end + hugePage - 1) / hugePage * hugePage;

        std::vector<unsigned char> resident((allocationEnd - lastPage) / pageSize);
        // NOLINTNEXTLINE(performance-no-int-to-ptr): page arithmetic
        QCOMPARE(mincore(reinterpret_cast<void*>(lastPage), allocationEnd - lastPage, resident.data()), 0);
        QVERIFY(resident.front() & 1);
        QCOMPARE(std::count_if(resident.begin() + 1, resident.end(), [](unsigned char page) { return page & 1; }), 0);
    }

    // Freed, a picture's memory is the system's again. The heap would keep it: glibc keeps even
    // blocks of a picture's size once one such block has been freed.
    void aFreedPictureGivesItsMemoryBack()
    {
        std::uintptr_t start = 0;
        std::size_t length = 0;
        for (int picture = 0; picture < 2; ++picture) {
            QImage image = largeimage::create(1920, 1080, QImage::Format_RGB32);
            image.fill(Qt::gray);
            start = reinterpret_cast<std::uintptr_t>(image.constBits());
            length = static_cast<std::size_t>(image.sizeInBytes());
        }
        const auto pageSize = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
        const std::uintptr_t firstPage = (start + pageSize - 1) / pageSize * pageSize;
        const std::size_t pages = (start + length - firstPage) / pageSize;
        std::vector<unsigned char> resident(pages);
        // Pages that are not mapped at all.
        // NOLINTNEXTLINE(performance-no-int-to-ptr): page arithmetic
        QCOMPARE(mincore(reinterpret_cast<void*>(firstPage), pages * pageSize, resident.data()), -1);
        QCOMPARE(errno, ENOMEM);
    }
#endif
};

APPLICATION_TEST_MAIN(LargeImageTest)
#include "LargeImageTest.moc"
