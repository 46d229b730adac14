// The font files' pages given back once glyphs are drawn: none stays resident, and drawing, of
// the same text and of new text, goes on as before.
#include "support/ResidentFontPages.h"
#include "toolkit/system/FontPages.h"

#include <QFont>
#include <QImage>
#include <QPainter>
#include <QTest>

namespace {

QImage drawn(const QString& text)
{
    QImage image(600, 120, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setFont(QFont(QStringLiteral("Noto Sans CJK SC"), 40, QFont::Bold));
    painter.drawText(image.rect(), Qt::AlignCenter, text);
    return image;
}

bool isBlank(const QImage& image)
{
    QImage white(image.size(), image.format());
    white.fill(Qt::white);
    return image == white;
}

} // namespace

class FontPagesTest : public QObject {
    Q_OBJECT

private slots:
    void givesBackTheFontFilesPagesAndDrawsOn()
    {
        const QImage title = drawn(QStringLiteral("距离2027年高考还有"));
        QVERIFY(!isBlank(title));
        QVERIFY2(residentFontKilobytes() > 0, "no font file is mapped: the test shows nothing");
        FontPages::release();
        QCOMPARE(residentFontKilobytes(), 0L);

        QCOMPARE(drawn(QStringLiteral("距离2027年高考还有")), title);
        const QImage later = drawn(QStringLiteral("中考倒计时"));
        QVERIFY(!isBlank(later));
        QVERIFY(later != title);
    }
};

QTEST_MAIN(FontPagesTest)
#include "FontPagesTest.moc"
