// The icon made from one picture gives every size asked for.
#include "toolkit/ImageIconEngine.h"

#include <QIcon>
#include <QTest>

class ImageIconEngineTest : public QObject {
    Q_OBJECT

private slots:
    void imageIconGivesEverySizeAskedFor()
    {
        QImage image(64, 64, QImage::Format_ARGB32);
        image.fill(Qt::red);
        // QIcon takes ownership of the engine, so nothing deletes it here.
        const QIcon icon(new ImageIconEngine(image));
        QCOMPARE(icon.availableSizes(), QList<QSize>{QSize(64, 64)});
        for (const int side : {16, 64, 256}) {
            const QImage drawn = icon.pixmap(side).toImage();
            // The picture is made smaller but not larger: 16 gives 16, 64 gives 64, and 256 also
            // gives 64, the size of the source.
            QCOMPARE(drawn.size(), QSize(std::min(side, 64), std::min(side, 64)));
            QCOMPARE(drawn.pixelColor(drawn.width() / 2, drawn.height() / 2), QColor(Qt::red));
        }
    }
};

QTEST_MAIN(ImageIconEngineTest)
#include "ImageIconEngineTest.moc"
