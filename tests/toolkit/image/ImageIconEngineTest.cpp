// The icon made from one picture file gives every size asked for, and reads the file again for
// each: it holds no decoded picture while the window shows it.
#include "support/ApplicationMain.h"
#include "support/TemporaryFolder.h"
#include "toolkit/image/ImageIconEngine.h"

#include <QIcon>
#include <QTest>

namespace {

// Writes under the same name at each call, so a second call with the same folder replaces the
// picture an icon already points to.
QString writtenPicture(const TemporaryFolder& folder, const QColor& colour)
{
    QImage image(64, 64, QImage::Format_ARGB32);
    image.fill(colour);
    QString fileName = QString::fromStdU16String((folder / "icon.png").u16string());
    image.save(fileName);
    return fileName;
}

// The middle is taken from the size actually drawn, which may be less than `side`: asked for 256,
// a 64 pixel picture is read at 32, 32.
QColor middleOf(const QIcon& icon, int side)
{
    const QImage drawn = icon.pixmap(side).toImage();
    return drawn.pixelColor(drawn.width() / 2, drawn.height() / 2);
}

} // namespace

class ImageIconEngineTest : public QObject {
    Q_OBJECT

private slots:
    void imageIconGivesEverySizeAskedFor()
    {
        const TemporaryFolder folder;
        const QIcon icon(new ImageIconEngine(writtenPicture(folder, Qt::red)));
        QCOMPARE(icon.availableSizes(), QList<QSize>{QSize(64, 64)});
        for (const int side : {16, 64, 256}) {
            // A picture is made smaller but never larger: 16 gives 16, 64 gives 64, and 256 gives
            // 64.
            QCOMPARE(icon.pixmap(side).size(), QSize(std::min(side, 64), std::min(side, 64)));
            QCOMPARE(middleOf(icon, side), QColor(Qt::red));
        }
    }

    void imageIconHoldsNoPictureBetweenRequests()
    {
        const TemporaryFolder folder;
        const QIcon icon(new ImageIconEngine(writtenPicture(folder, Qt::red)));
        QCOMPARE(middleOf(icon, 32), QColor(Qt::red));
        // The icon stays the same and is asked for the same size again, so a pixmap kept from the
        // first request would still be red.
        writtenPicture(folder, Qt::blue);
        QCOMPARE(middleOf(icon, 32), QColor(Qt::blue));
    }
};

APPLICATION_TEST_MAIN(ImageIconEngineTest)
#include "ImageIconEngineTest.moc"
