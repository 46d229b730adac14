#pragma once

#include "toolkit/text/GlyphCache.h"
#include "toolkit/text/PieceShaper.h"

#include <QTextLayout>
#include <QWidget>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>
#include <string>

// A label that sizes itself to its text and keeps its left edge: a multi-line text (lines broken
// by CR LF) is as wide as its widest line, an empty one is the size of one blank; one wider than
// its parent is drawn smaller, as large as fits the parent's width. The text is
// centred, always plain text, and "&" is the mnemonic mark ("&x" underlines x, "&&" draws "&").
class Label : public QWidget {
public:
    explicit Label(QWidget* parent);
    ~Label() override;

    const std::string& caption() const { return m_caption; }
    void setCaption(const std::string& caption);

    // Qt keeps a widget's geometry in int rectangles whose arithmetic overflows near the int
    // limits: a position further out than any screen reaches is held at ±16777215.
    void setLeft(int left) { move(withinReach(left), y()); }
    // The top as set. The label is drawn there, or where that would put a part of it below its
    // parent's bottom edge (a top set for a larger screen, or for less scaling), at the lowest
    // place where it shows whole, and where it would put a part above the top edge (a top typed
    // by hand), at the top: its top is kept, so a larger parent shows it there again.
    void setTop(int top);
    int top() const { return m_top; }

    const std::string& fontName() const { return m_fontName; }
    int fontSize() const { return m_fontSize; }
    std::int32_t fontColor() const { return m_fontColor; }
    bool isFontBold() const { return m_fontBold; }
    void setFontName(const std::string& name);
    void setFontSize(int size);
    void setFontColor(std::int32_t color);
    void setFontBold(bool value);

    // An opaque label fills its area with its parent's background color.
    void setTransparent(bool value)
    {
        m_transparent = value;
        update();
    }
    bool isTransparent() const { return m_transparent; }

    // The pixel height of the font: size × the screen's logical dots per inch ÷ 72, rounded.
    int fontPixelHeight() const;

    void setVisible(bool visible) override;

    std::function<void()> onDblClick;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    static int withinReach(int position) { return std::clamp(position, -QWIDGETSIZE_MAX, QWIDGETSIZE_MAX); }
    void setUpFont();
    void layOut();
    void layOutIn(const QString& shown);
    void layOutWhole(const QString& shown);
    void layOutInPieces(const QString& shown);
    void placeGlyphs();
    void placeWithinParent();
    static QRect changedArea(const std::vector<GlyphCache::Placed>& before,
                             const std::vector<GlyphCache::Placed>& after);

    std::string m_caption;
    int m_top = 0;
    std::string m_fontName = "MS Sans Serif";
    int m_fontSize = 8;
    std::int32_t m_fontColor;
    bool m_fontBold = false;
    bool m_transparent = true;

    // Derived from the face, size and style by setUpFont(), kept so that Qt keeps its font loaded.
    QFont font;
    // The font drawn: `font`, or, for a text wider than the parent, a smaller one that fits it.
    QFont drawnFont;
    // Derived from the text, the font and the color by layOut() and placeGlyphs(); a text laid
    // out in pieces has no QTextLayout.
    std::unique_ptr<QTextLayout> layout;
    std::vector<GlyphCache::Glyph> laidOut;
    bool layoutStale = false; // the text changed while the label was hidden
    QList<int> underlined;
    PieceShaper pieces;
    GlyphCache glyphs;
    std::vector<GlyphCache::Placed> placed;
    std::vector<GlyphCache::Placed> placedBefore; // the line before, while its change is painted
};
