// The countdown's line put together from pieces shaped once each, as Qt would lay it out whole.
#include "support/ApplicationMain.h"
#include "toolkit/text/PieceShaper.h"

#include <QTest>
#include <QTextLayout>

#include <algorithm>

namespace {

struct PlacedGlyph {
    QString family;
    quint32 index;
    QPointF position;
};

// Left to right: Qt gives one run per font, whatever the order of the glyphs on the line.
std::vector<PlacedGlyph> leftToRight(std::vector<PlacedGlyph> glyphs)
{
    std::sort(glyphs.begin(), glyphs.end(),
              [](const PlacedGlyph& a, const PlacedGlyph& b) { return a.position.x() < b.position.x(); });
    return glyphs;
}

std::vector<PlacedGlyph> placedGlyphs(const QList<QGlyphRun>& runs)
{
    std::vector<PlacedGlyph> glyphs;
    for (const QGlyphRun& run : runs) {
        for (qsizetype i = 0; i < run.glyphIndexes().size(); ++i)
            glyphs.push_back({run.rawFont().familyName(), run.glyphIndexes()[i], run.positions()[i]});
    }
    return leftToRight(glyphs);
}

std::vector<PlacedGlyph> placedGlyphs(const std::vector<GlyphCache::Glyph>& glyphs)
{
    std::vector<PlacedGlyph> placed;
    for (const GlyphCache::Glyph& glyph : glyphs)
        placed.push_back({glyph.font.familyName(), glyph.index, glyph.position});
    return leftToRight(placed);
}

// What Qt's own layout of `text` as one line gives.
struct WholeLine {
    qreal width;
    qreal height;
    std::vector<PlacedGlyph> glyphs;
};

WholeLine wholeLine(const QString& text, const QFont& font)
{
    QTextLayout layout(text, font);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    line.setLeadingIncluded(true);
    line.setLineWidth(1e6);
    layout.endLayout();
    return {line.naturalTextWidth(), line.height(), placedGlyphs(layout.glyphRuns())};
}

} // namespace

class PieceShaperTest : public QObject {
    Q_OBJECT

private slots:
    void piecesAreShapedWhereTheWholeLineWouldBe()
    {
        struct FontCase {
            const char* family;
            int pixels;
            bool bold;
        };
        // Where SimHei is missing, its digits come from one font and its characters from another;
        // the last family has both.
        const FontCase fonts[] = {
            {"SimHei", 16, false}, {"SimHei", 75, false}, {"SimHei", 75, true}, {"Noto Sans CJK SC", 75, false}};
        for (const char* text : {"12天03小时45分07秒", "0天0小时0分0秒", "9秒", "12345天", "1111天", "1234567890秒"}) {
            for (const FontCase& fontCase : fonts) {
                QFont font(QString::fromUtf8(fontCase.family));
                font.setPixelSize(fontCase.pixels);
                font.setBold(fontCase.bold);
                const QString line = QString::fromUtf8(text);
                QVERIFY(PieceShaper::canShape(line));
                // A buffer that held a longer line before, as a label's does.
                std::vector<GlyphCache::Glyph> glyphs(40);
                const PieceShaper::Extent pieces = PieceShaper().shape(line, font, glyphs);
                const WholeLine whole = wholeLine(line, font);
                QCOMPARE(pieces.width, whole.width);
                QCOMPARE(pieces.height, whole.height);
                const std::vector<PlacedGlyph>& expected = whole.glyphs;
                const std::vector<PlacedGlyph> actual = placedGlyphs(glyphs);
                QCOMPARE(actual.size(), expected.size());
                for (std::size_t i = 0; i < actual.size(); ++i) {
                    QCOMPARE(actual[i].family, expected[i].family);
                    QCOMPARE(actual[i].index, expected[i].index);
                    QCOMPARE(actual[i].position, expected[i].position);
                }
            }
        }
        // One shaper over many lines of new characters: its cache grows in the middle of lines too.
        QFont font(QStringLiteral("SimHei"));
        font.setPixelSize(40);
        PieceShaper shaper;
        for (int n = 0; n < 300; ++n) {
            QString line;
            for (int piece = 0; piece < 3; ++piece)
                line += QString::number(3 * n + piece) + QChar(0x4E00 + 3 * n + piece);
            std::vector<GlyphCache::Glyph> glyphs;
            QCOMPARE(shaper.shape(line, font, glyphs).width, wholeLine(line, font).width);
        }
        for (const char* text :
             {"", "1234567890", "秒", "天9", "12天3", "12 天", "-1天", "a1天", "1天\u20282秒", "12天&3秒"})
            QVERIFY2(!PieceShaper::canShape(QString::fromUtf8(text)), text);
    }
};

APPLICATION_TEST_MAIN(PieceShaperTest)
#include "PieceShaperTest.moc"
