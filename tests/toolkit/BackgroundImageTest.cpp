// The background picture repaints exactly what it is asked to.
#include "toolkit/BackgroundImage.h"

#include <QTest>

class BackgroundImageTest : public QObject {
    Q_OBJECT

private slots:
    void backgroundRepaintsExactlyTheAreasAskedFor()
    {
        QWidget parent;
        BackgroundImage background({QStringLiteral(":/background.jpg")}, &parent);
        const QSize size(64, 48);
        background.resize(size);
        const QImage whole = background.grab().toImage().convertToFormat(QImage::Format_RGB32);

        // Two areas apart, as when two digits of the countdown change.
        const QRegion areas = QRegion(4, 4, 10, 30) + QRegion(30, 10, 20, 12);
        QImage painted(size, QImage::Format_RGB32);
        painted.fill(Qt::magenta);
        // render() puts the region's top left corner at the offset given.
        background.render(&painted, areas.boundingRect().topLeft(), areas, QWidget::DrawChildren);
        for (int y = 0; y < painted.height(); ++y) {
            for (int x = 0; x < painted.width(); ++x) {
                const QRgb expected = areas.contains(QPoint(x, y)) ? whole.pixel(x, y) : QColor(Qt::magenta).rgb();
                QCOMPARE(painted.pixel(x, y), expected);
            }
        }
    }
};

QTEST_MAIN(BackgroundImageTest)
#include "BackgroundImageTest.moc"
