/*
 * A text label that is always as large as its text. Each setter stores its value and calls
 * fitToText(), which measures with the same font, flags and text that paintEvent() draws with; the
 * three must agree, or the text is cut off.
 */
#include "toolkit/Label.h"

#include "toolkit/Application.h"
#include "toolkit/ColorValue.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {

// With the mnemonic flag, "&" underlines the next character and "&&" draws one ampersand.
constexpr int textFlags = Qt::AlignHCenter | Qt::AlignTop | Qt::TextShowMnemonic;

} // namespace

Label::Label(QWidget* parent) : QWidget(parent), colour(colorvalue::windowText)
{
    fitToText();
}

void Label::setCaption(const std::string& caption)
{
    text = caption;
    fitToText();
}

void Label::setFontName(const std::string& name)
{
    face = name;
    fitToText();
}

void Label::setFontSize(int size)
{
    points = size;
    fitToText();
}

void Label::setFontBold(bool value)
{
    bold = value;
    fitToText();
}

int Label::fontPixelHeight() const
{
    // Any stored size gives a height, however absurd; beyond a million pixels it draws no larger.
    constexpr double limit = 1 << 20;
    // 12 points at 96 dpi give 16 pixels, and -12 give -16. Clamping comes before rounding, so the
    // result fits an int.
    return static_cast<int>(std::lround(std::clamp(points * static_cast<double>(logicalDpiY()) / 72.0, -limit, limit)));
}

QFont Label::drawingFont() const
{
    QFont font(QString::fromStdString(face));
    // Qt cannot draw a height of zero or below; such sizes draw at the smallest height.
    font.setPixelSize(std::max(1, std::abs(fontPixelHeight())));
    font.setBold(bold);
    return font;
}

QString Label::displayText() const
{
    QString lines = QString::fromStdString(text);
    lines.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    // A space keeps an empty label one line high.
    return lines.isEmpty() ? QStringLiteral(" ") : lines;
}

void Label::fitToText()
{
    const QFontMetrics metrics(drawingFont());
    const QRect bounds = metrics.boundingRect(QRect(), textFlags, displayText());
    resize(std::max(1, bounds.width()), std::max(1, bounds.height()));
    // A change that leaves the size as it was causes no repaint through resize().
    update();
}

void Label::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    if (!transparent && parentWidget())
        painter.fillRect(rect(), parentWidget()->palette().window());
    painter.setFont(drawingFont());
    painter.setPen(colorvalue::toQColor(colour, palette().color(QPalette::WindowText)));
    painter.drawText(rect(), textFlags, displayText());
}

void Label::mouseDoubleClickEvent(QMouseEvent*)
{
    if (onDblClick)
        Application::guard(onDblClick);
}
