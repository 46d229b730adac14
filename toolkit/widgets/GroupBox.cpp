#include "toolkit/widgets/GroupBox.h"

#include <QPainter>

namespace {

constexpr int captionLeft = 10; // from the frame's left edge
constexpr int captionGap = 2;   // the frame line stops this far before and after the caption

} // namespace

GroupBox::GroupBox(const QString& caption, QWidget* parent) : QGroupBox(caption, parent)
{}

void GroupBox::paintEvent(QPaintEvent*)
{
    // The caption's ink starts at the top edge: a fallback face for its Chinese may draw taller
    // than the box's own face says, and the controls just below must stay clear of it.
    const QRect ink = fontMetrics().tightBoundingRect(title());
    const QRect caption(captionLeft, 0, ink.width(), ink.height());
    const int lineY = caption.center().y();

    QPainter painter(this);
    painter.setClipRegion(QRegion(rect()).subtracted(caption.adjusted(-captionGap, 0, captionGap, 0)));
    painter.setPen(palette().color(QPalette::Mid));
    painter.drawRect(QRect(0, lineY, width(), height() - lineY).adjusted(0, 0, -1, -1));
    painter.setClipping(false);
    painter.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::WindowText));
    painter.drawText(caption.topLeft() - ink.topLeft(), title());
}
