#include "toolkit/widgets/Label.h"

#include "toolkit/widgets/ColorValue.h"
#include "toolkit/kernel/QtCompat.h"

#include <QFontInfo>
#include <QPaintEvent>
#include <QResizeEvent>
#include <QPainter>
#include <QTextLine>

#include <algorithm>
#include <cmath>

namespace {

struct ShownText {
    QString text;
    QList<int> underlined;
};

// "&x" shows x underlined and "&&" one "&"; CR LF breaks the line; an empty text is one blank.
ShownText shownText(const std::string& caption)
{
    // Most texts, and every countdown, have neither.
    if (!caption.empty() && std::none_of(caption.begin(), caption.end(), [](char c) { return c == '&' || c == '\r'; }))
        return {QString::fromStdString(caption), {}};
    const QString source = QString::fromStdString(caption);
    ShownText shown;
    for (qtcompat::TextIndex i = 0; i < source.size(); ++i) {
        if (source[i] == QLatin1Char('&')) {
            if (i + 1 < source.size() && source[i + 1] == QLatin1Char('&'))
                shown.text += source[++i];
            else if (i + 1 < source.size())
                shown.underlined.append(static_cast<int>(shown.text.size()));
            continue;
        }
        if (source[i] == QLatin1Char('\r') && i + 1 < source.size() && source[i + 1] == QLatin1Char('\n')) {
            shown.text += QChar::LineSeparator;
            ++i;
            continue;
        }
        shown.text += source[i];
    }
    if (shown.text.isEmpty())
        shown.text = QStringLiteral(" ");
    return shown;
}

// Windows' dialog face "MS Sans Serif" is a bitmap face in a few sizes. Where none of them comes
// near the size asked for, it is drawn as Windows draws its dialogs, in the scalable faces of its
// design; elsewhere it is scalable already, or stood in for by one.
void keepTheSize(QFont& font)
{
    if (font.family().compare(QStringLiteral("MS Sans Serif"), Qt::CaseInsensitive) != 0)
        return;
    const int asked = font.pixelSize();
    if (std::abs(QFontInfo(font).pixelSize() - asked) * 4 <= asked)
        return;
    for (const QString& scalable : {QStringLiteral("Microsoft Sans Serif"), QStringLiteral("Tahoma")}) {
        if (qtcompat::hasFontFamily(scalable)) {
            font.setFamily(scalable);
            return;
        }
    }
}

} // namespace

Label::Label(QWidget* parent) : QWidget(parent), m_fontColor(colorvalue::windowText)
{
    setUpFont();
    layOut();
    if (parent)
        parent->installEventFilter(this);
}

void Label::setTop(int top)
{
    m_top = withinReach(top);
    placeWithinParent();
}

void Label::placeWithinParent()
{
    const int lowest = parentWidget() ? std::max(0, parentWidget()->height() - height()) : m_top;
    move(x(), std::max(0, std::min(m_top, lowest)));
}

bool Label::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == parentWidget() && event->type() == QEvent::Resize) {
        const auto* resize = static_cast<const QResizeEvent*>(event);
        // A new width may fit the text at its own size, or no longer.
        if (resize->size().width() != resize->oldSize().width() && !isHidden()) {
            layOut();
            update();
        } else {
            placeWithinParent();
        }
    }
    return QWidget::eventFilter(watched, event);
}

Label::~Label() = default;

void Label::setCaption(const std::string& caption)
{
    if (caption == m_caption)
        return;
    // A hidden label only holds its text (the window keeps a number in one every second); it is
    // laid out when shown.
    if (isHidden()) {
        m_caption = caption;
        layoutStale = true;
        return;
    }
    const QSize before = size();
    std::swap(placed, placedBefore);
    const QList<int> oldUnderlined = underlined;
    m_caption = caption;
    layOut();
    if (size() != before || underlined != oldUnderlined)
        update();
    else
        // Painted and sent now, within the tick that changed it: on Windows, a repaint left for
        // later is one more round of messages and a timer of Qt's own, set and killed again.
        repaint(changedArea(placedBefore, placed));
    // Its memory is kept for the next change, not the images it shares with glyphs let go since.
    placedBefore.clear();
}

void Label::setFontName(const std::string& name)
{
    m_fontName = name;
    setUpFont();
    layOut();
    update();
}

void Label::setFontSize(int size)
{
    m_fontSize = size;
    setUpFont();
    layOut();
    update();
}

void Label::setFontBold(bool value)
{
    m_fontBold = value;
    setUpFont();
    layOut();
    update();
}

// The rectangle around the glyphs that went and came. A countdown changes a digit or two a second,
// and redrawing only those keeps the tick cheap; one rectangle is painted and sent to the screen in
// one piece, where the glyphs' own areas would be several. A glyph is compared with the one at its
// place in the line before: one moved to another place in the line is drawn again, in both places.
QRect Label::changedArea(const std::vector<GlyphCache::Placed>& before, const std::vector<GlyphCache::Placed>& after)
{
    QRect area;
    for (std::size_t at = 0; at < std::max(before.size(), after.size()); ++at) {
        if (at < before.size() && at < after.size() && before[at] == after[at])
            continue;
        if (at < before.size())
            area |= before[at].area;
        if (at < after.size())
            area |= after[at].area;
    }
    return area;
}

int Label::fontPixelHeight() const
{
    // Any stored size gives a height, however absurd; beyond a million pixels it draws no larger.
    constexpr double limit = 1 << 20;
    return static_cast<int>(
        std::lround(std::clamp(m_fontSize * static_cast<double>(logicalDpiY()) / 72.0, -limit, limit)));
}

void Label::setUpFont()
{
    font = QFont(QString::fromStdString(m_fontName));
    // Qt cannot draw a height of zero or below; such sizes draw at the smallest height.
    font.setPixelSize(std::max(1, std::abs(fontPixelHeight())));
    font.setBold(m_fontBold);
    keepTheSize(font);
}

void Label::layOut()
{
    const ShownText shown = shownText(m_caption);
    underlined = shown.underlined;
    drawnFont = font;
    layOutIn(shown.text);
    // Wider than its parent, the text is drawn as large as fits its width, its proportions kept;
    // the size as set stays, for a wider parent.
    const int room = parentWidget() ? parentWidget()->width() : 0;
    if (room > 0 && width() > room) {
        const int fitted = static_cast<int>(static_cast<qint64>(drawnFont.pixelSize()) * room / width());
        drawnFont.setPixelSize(std::max(1, fitted));
        layOutIn(shown.text);
    }
    placeGlyphs();
    layoutStale = false;
    placeWithinParent();
}

void Label::layOutIn(const QString& shown)
{
    if (underlined.isEmpty() && PieceShaper::canShape(shown))
        layOutInPieces(shown);
    else
        layOutWhole(shown);
}

// Lines stacked one below the other, each centred on the widest.
void Label::layOutWhole(const QString& shown)
{
    layout = std::make_unique<QTextLayout>(shown, drawnFont);
    QTextOption option(Qt::AlignLeft);
    option.setWrapMode(QTextOption::NoWrap);
    layout->setTextOption(option);
    qreal width = 0;
    qreal height = 0;
    layout->beginLayout();
    for (QTextLine line = layout->createLine(); line.isValid(); line = layout->createLine()) {
        line.setLeadingIncluded(true);
        line.setLineWidth(1e6);
        line.setPosition(QPointF(0, height));
        height += line.height();
        width = std::max(width, line.naturalTextWidth());
    }
    layout->endLayout();
    const int fittedWidth = std::max(1, static_cast<int>(std::ceil(width)));
    for (int i = 0; i < layout->lineCount(); ++i) {
        QTextLine line = layout->lineAt(i);
        line.setPosition(QPointF((fittedWidth - line.naturalTextWidth()) / 2, line.y()));
    }
    resize(fittedWidth, std::max(1, static_cast<int>(std::ceil(height))));
    laidOut = GlyphCache::glyphsOf(layout->glyphRuns());
}

// One line, centred in the whole pixels it takes.
void Label::layOutInPieces(const QString& shown)
{
    layout.reset();
    const PieceShaper::Extent line = pieces.shape(shown, drawnFont, laidOut);
    const int fittedWidth = std::max(1, static_cast<int>(std::ceil(line.width)));
    for (GlyphCache::Glyph& glyph : laidOut)
        glyph.position.rx() += (fittedWidth - line.width) / 2;
    resize(fittedWidth, std::max(1, static_cast<int>(std::ceil(line.height))));
}

void Label::placeGlyphs()
{
    if (glyphs.setColor(colorvalue::toQColor(m_fontColor, palette().color(QPalette::WindowText))))
        placedBefore.clear();
    glyphs.place(laidOut, placed, placedBefore);
}

void Label::setFontColor(std::int32_t color)
{
    m_fontColor = color;
    placeGlyphs();
    update();
}

void Label::setVisible(bool visible)
{
    QWidget::setVisible(visible);
    if (visible && layoutStale)
        layOut();
}

void Label::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    if (!m_transparent && parentWidget())
        painter.fillRect(rect(), parentWidget()->palette().window());
    for (const GlyphCache::Placed& glyph : placed) {
        if (event->rect().intersects(glyph.area))
            glyphs.draw(painter, glyph);
    }
    if (underlined.isEmpty())
        return;
    const QColor color = colorvalue::toQColor(m_fontColor, palette().color(QPalette::WindowText));
    const QFontMetricsF metrics(drawnFont);
    for (int index : underlined) {
        const QTextLine line = layout->lineForTextPosition(index);
        const qreal left = line.cursorToX(index) + line.x();
        const qreal right = line.cursorToX(index + 1) + line.x();
        const qreal top = line.y() + line.ascent() + metrics.underlinePos();
        painter.fillRect(QRectF(left, top, right - left, std::max<qreal>(1, metrics.lineWidth())), color);
    }
}

void Label::mouseDoubleClickEvent(QMouseEvent*)
{
    if (onDblClick)
        onDblClick();
}
