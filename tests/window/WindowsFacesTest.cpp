// The faces of Windows that settings files and the window name, drawn where they are not installed.
#include "support/ApplicationMain.h"
#include "toolkit/application/Application.h"
#include "toolkit/widgets/FontComboBox.h"
#include "toolkit/widgets/Label.h"
#include "toolkit/kernel/QtCompat.h"

#include <QTest>

namespace {

const char* const title = "距离2027年高考**还有";

QImage drawn(const char* face, const char* text, bool bold, int size = 72)
{
    QWidget window;
    Label label(&window);
    label.setFontName(face);
    label.setFontSize(size);
    label.setFontBold(bold);
    label.setFontColor(0);
    label.setCaption(text);
    window.resize(label.size());
    return window.grab().toImage();
}

int inkOf(const QImage& image)
{
    int ink = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
            ink += 255 - qGray(image.pixel(x, y));
    }
    return ink;
}

// The rows that hold any ink.
int inkHeight(const QImage& image)
{
    int rows = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (qGray(image.pixel(x, y)) < 128) {
                ++rows;
                break;
            }
        }
    }
    return rows;
}

} // namespace

class WindowsFacesTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { Application::substituteWindowsFaces(); }

    void drawnWithNotosFaceOfTheSameKind_data()
    {
        QTest::addColumn<QByteArray>("face");
        QTest::addColumn<QByteArray>("drawnWith");
        for (const char* face : {"微软雅黑", "Microsoft YaHei", "黑体", "SimHei", "MS Sans Serif"})
            QTest::newRow(face) << QByteArray(face) << QByteArray("Noto Sans CJK SC");
        for (const char* face : {"宋体", "SimSun"})
            QTest::newRow(face) << QByteArray(face) << QByteArray("Noto Serif CJK SC");
    }

    void drawnWithNotosFaceOfTheSameKind()
    {
        QFETCH(QByteArray, face);
        QFETCH(QByteArray, drawnWith);
        if (qtcompat::hasFontFamily(QString::fromUtf8(face)))
            QSKIP("installed here: drawn with itself");
        // Digits and characters alike, in bold as in regular.
        for (bool bold : {false, true})
            QCOMPARE(drawn(face.constData(), title, bold), drawn(drawnWith.constData(), title, bold));
    }

    void aBoldTitleIsBoldInItsChineseToo()
    {
        const int regular = inkOf(drawn("微软雅黑", "距离高考还有", false));
        const int bold = inkOf(drawn("微软雅黑", "距离高考还有", true));
        QVERIFY2(bold > regular * 6 / 5, qPrintable(QStringLiteral("%1 against %2").arg(bold).arg(regular)));
    }

    // On Windows the window's face, "MS Sans Serif", is a bitmap face of a few small sizes; the
    // countdown drawn in it at 66 points stands as tall as in a scalable face.
    void theDesignFaceTakesAnySize()
    {
        const char* scalable = qtcompat::hasFontFamily(QStringLiteral("Tahoma")) ? "Tahoma" : "Noto Sans CJK SC";
        const int expected = inkHeight(drawn(scalable, "0123456789", false, 66));
        QVERIFY(expected > 50);
        for (bool bold : {false, true}) {
            const int height = inkHeight(drawn("MS Sans Serif", "0123456789", bold, 66));
            QVERIFY2(std::abs(height - expected) * 10 <= expected,
                     qPrintable(QStringLiteral("%1 pixels against %2").arg(height).arg(expected)));
        }
    }

    // The faces drawn in place of missing Windows faces are no entries of the chooser.
    void theChooserSelectsNoEntryForAMissingFace()
    {
        FontComboBox chooser(nullptr);
        for (const char* face : {"微软雅黑", "SimSun"}) {
            if (qtcompat::hasFontFamily(QString::fromUtf8(face)))
                continue;
            chooser.setFontName(face);
            QCOMPARE(chooser.currentIndex(), -1);
        }
    }
};

APPLICATION_TEST_MAIN(WindowsFacesTest)
#include "WindowsFacesTest.moc"
