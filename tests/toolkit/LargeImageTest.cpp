// Pictures of many megabytes: their memory mapped ahead keeps what it holds.
#include "toolkit/LargeImage.h"

#include <QTest>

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
            mapRowsAhead(image, top, height);
            QCOMPARE(image, before);
        }
    }
};

QTEST_MAIN(LargeImageTest)
#include "LargeImageTest.moc"
