/*
 * Paints a one-line frame whose top edge runs through the middle of the caption's height and
 * breaks off around the text.
 */
#include "toolkit/GroupBox.h"

#include <QPainter>
#include <QStyle>

namespace {

constexpr int captionLeft = 10;  // from the frame's left edge
constexpr int captionGap = 2;    // the frame line stops this far before and after the caption

} // namespace

GroupBox::GroupBox(const QString& caption, QWidget* parent) : QGroupBox(caption, parent) {}

void GroupBox::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QFontMetrics metrics = fontMetrics();
    const QRect caption(captionLeft, 0, metrics.horizontalAdvance(title()), metrics.height());
    const int lineY = caption.center().y();

    // Cuts the caption's box out of the clip, so the rectangle below can be drawn whole.
    painter.setClipRegion(QRegion(rect()).subtracted(caption.adjusted(-captionGap, 0, captionGap, 0)));
    painter.setPen(palette().color(QPalette::Mid));
    // An outline reaches one pixel beyond its rectangle's size, hence the -1.
    painter.drawRect(QRect(0, lineY, width(), height() - lineY).adjusted(0, 0, -1, -1));
    // The text lies in the area cut out and would not show under that clip.
    painter.setClipping(false);
    style()->drawItemText(&painter, caption, Qt::AlignLeft | Qt::AlignVCenter, palette(), isEnabled(), title(),
                          QPalette::WindowText);
}
