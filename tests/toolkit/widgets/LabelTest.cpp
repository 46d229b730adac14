// The label: its size from its text, its left edge, what it repaints and its colors.
#include "support/ApplicationMain.h"
#include "toolkit/widgets/ColorValue.h"
#include "toolkit/widgets/Label.h"

#include <QScreen>
#include <QTest>

#include <algorithm>

namespace {

QSize labelSize(const std::string& caption)
{
    QWidget parent;
    Label label(&parent);
    label.setFontSize(30);
    label.setCaption(caption);
    return label.size();
}

} // namespace

class LabelTest : public QObject {
    Q_OBJECT

private slots:
    void labelSizesItselfToItsText()
    {
        const QSize oneLine = labelSize("cdef");
        QCOMPARE(labelSize("ab\r\ncdef"), QSize(oneLine.width(), 2 * oneLine.height()));
        QCOMPARE(labelSize(""), labelSize(" "));
        QVERIFY(labelSize("").width() > 0);
        // "&" marks a mnemonic and is not drawn; "&&" draws one "&".
        QCOMPARE(labelSize("&x"), labelSize("x"));
        QVERIFY(labelSize("a&&b").width() > labelSize("ab").width());
        QCOMPARE(labelSize("a&&b"), labelSize("a&&&b"));
        // Markup is text like any other.
        QVERIFY(labelSize("<b>x</b>").width() > 3 * labelSize("x").width());
    }

    void hiddenLabelTakesItsTextOnceShown()
    {
        QWidget parent;
        Label label(&parent);
        label.setFontSize(30);
        label.hide();
        label.setCaption("ab\r\ncdef");
        QCOMPARE(label.caption(), "ab\r\ncdef");
        label.show();
        QCOMPARE(label.size(), labelSize("ab\r\ncdef"));
    }

    void labelKeepsItsLeftEdgeWhenItsTextChanges()
    {
        QWidget parent;
        parent.resize(640, 480);
        Label label(&parent);
        label.setLeft(40);
        label.setTop(56);
        label.setCaption("a much longer text than before");
        QCOMPARE(label.pos(), QPoint(40, 56));
    }

    // A top set for a larger screen, or less scaling, would put the label below the bottom edge:
    // it is drawn as low as it shows whole, and its top kept for a parent that has room again. A
    // top above the top edge draws it at the top.
    void aLabelStaysAboveItsParentsBottomEdge_data()
    {
        QTest::addColumn<int>("top");
        QTest::addColumn<int>("parentHeight");
        QTest::addColumn<QString>("drawn");
        QTest::newRow("within") << 100 << 300 << "100";
        QTest::newRow("reaching past the bottom") << 290 << 300 << "lowest";
        QTest::newRow("below the bottom") << 5000 << 300 << "lowest";
        QTest::newRow("above the top") << -50 << 300 << "0";
        QTest::newRow("taller than its parent") << 10 << 20 << "0";
    }

    void aLabelStaysAboveItsParentsBottomEdge()
    {
        QFETCH(int, top);
        QFETCH(int, parentHeight);
        QFETCH(QString, drawn);
        QWidget parent;
        parent.resize(400, parentHeight);
        Label label(&parent);
        // Shown, as the window is: Qt tells a hidden widget of its new size only once shown.
        parent.show();
        label.setFontSize(36);
        label.setCaption("12天");
        label.setTop(top);
        QCOMPARE(label.top(), top);
        QCOMPARE(label.y(), drawn == "lowest" ? parentHeight - label.height() : drawn.toInt());
        // A caption of another height, and a parent of another size, place it anew.
        label.setCaption("12天\r\n34小时");
        QCOMPARE(label.y(), std::max(0, std::min(top, std::max(0, parentHeight - label.height()))));
        parent.resize(400, 10000);
        QCOMPARE(label.y(), std::max(0, top));
        QCOMPARE(label.top(), top);
    }

    // What the window holds after each change of the text must be what a fresh window of the last
    // text holds: the label repaints only what changed, and must leave nothing of the glyphs gone.
    void labelRepaintsWhatItsTextChanges()
    {
        const auto shown = [](const std::vector<std::string>& captions) {
            QWidget window;
            window.setAutoFillBackground(true);
            window.resize(900, 200);
            Label label(&window);
            label.setFontSize(50);
            label.setFontColor(0xFFFFFF);
            label.setCaption(captions.front());
            window.show();
            if (!QTest::qWaitForWindowExposed(&window))
                return QImage();
            for (const std::string& caption : captions) {
                label.setCaption(caption);
                QCoreApplication::processEvents();
            }
            return window.screen()->grabWindow(window.winId()).toImage();
        };
        const std::vector<std::vector<std::string>> changes = {
            {"1天02小时08分59秒", "1天02小时09分00秒", "1天02小时09分01秒"},
            {"10天0小时0分0秒", "9天23小时59分59秒"},
            {"88秒", "11秒"},
        };
        for (const auto& captions : changes) {
            const QImage last = shown({captions.back()});
            QVERIFY(!last.isNull());
            QCOMPARE(shown(captions), last);
        }
    }

    void noColorDrawsInTheWindowTextColor()
    {
        QWidget parent;
        QPalette palette = parent.palette();
        palette.setColor(QPalette::WindowText, QColor(0, 128, 0));
        parent.setPalette(palette);
        auto draw = [&parent](std::int32_t color) {
            Label label(&parent);
            label.setFontSize(40);
            label.setCaption("HH");
            label.setFontColor(color);
            return label.grab().toImage();
        };
        QCOMPARE(draw(colorvalue::none), draw(32768));
        QVERIFY(draw(colorvalue::none) != draw(255));
    }
};

APPLICATION_TEST_MAIN(LabelTest)
#include "LabelTest.moc"
