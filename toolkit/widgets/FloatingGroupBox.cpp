#include "toolkit/widgets/FloatingGroupBox.h"

#include "toolkit/kernel/QtCompat.h"

#include <QMouseEvent>
#include <QMoveEvent>

#include <algorithm>
#include <utility>

namespace {

qint64 areaOf(const QRect& rect)
{
    return rect.isEmpty() ? 0 : qint64{rect.width()} * rect.height();
}

} // namespace

FloatingGroupBox::FloatingGroupBox(const QString& caption, QWidget* parent) : GroupBox(caption, parent)
{}

// The bottom right corner first, as the panel always opened, then the other corners, then the
// middles of the bottom and top edges.
QList<QPoint> FloatingGroupBox::places() const
{
    const QSize room = parentWidget()->size();
    const int left = margin;
    const int right = room.width() - width() - margin;
    const int middle = (room.width() - width()) / 2;
    const int top = margin;
    const int bottom = room.height() - height() - margin;
    return {{right, bottom}, {left, bottom}, {right, top}, {left, top}, {middle, bottom}, {middle, top}};
}

void FloatingGroupBox::keepClearOf(QList<QWidget*> widgets)
{
    keptClearOf = std::move(widgets);
    for (QWidget* widget : keptClearOf)
        widget->installEventFilter(this);
}

QList<QRect> FloatingGroupBox::areasToKeepClear() const
{
    QList<QRect> areas;
    for (const QWidget* widget : keptClearOf)
        if (widget->isVisible())
            areas << widget->geometry();
    return areas;
}

void FloatingGroupBox::placeClear()
{
    const QList<QRect> clear = areasToKeepClear();
    const QList<QPoint> candidates = places();
    const auto coveredAt = [&](QPoint place, const QRect& area) {
        return areaOf(QRect(place, size()).intersected(area));
    };
    auto best = std::find_if(candidates.begin(), candidates.end(), [&](QPoint place) {
        return std::all_of(clear.begin(), clear.end(), [&](const QRect& area) { return coveredAt(place, area) == 0; });
    });
    if (best == candidates.end())
        best = std::min_element(candidates.begin(), candidates.end(), [&](QPoint first, QPoint second) {
            return coveredAt(first, clear.first()) < coveredAt(second, clear.first());
        });
    moveWithinParent(*best);
}

// Only a move up or down: a countdown centred anew each second moves sideways, and a box the user
// dragged beside it stays where it was put.
bool FloatingGroupBox::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Move && isVisible()) {
        const auto* move = static_cast<const QMoveEvent*>(event);
        const QList<QRect> areas = areasToKeepClear();
        const bool covers = std::any_of(areas.begin(), areas.end(),
                                        [this](const QRect& area) { return geometry().intersects(area); });
        if (move->pos().y() != move->oldPos().y() && covers)
            placeClear();
    }
    return GroupBox::eventFilter(watched, event);
}

void FloatingGroupBox::moveWithinParent(QPoint topLeft)
{
    const QSize room = parentWidget()->size();
    move(std::clamp(topLeft.x(), 0, std::max(0, room.width() - width())),
         std::clamp(topLeft.y(), 0, std::max(0, room.height() - height())));
}

// Whether a control (anything that takes the focus) lies under `position`: a press there that
// the control lets pass, as a spinner's number does, is still no grip on the box.
bool FloatingGroupBox::isControlAt(QPoint position) const
{
    for (const QWidget* widget = childAt(position); widget && widget != this; widget = widget->parentWidget())
        if (widget->focusPolicy() != Qt::NoFocus)
            return true;
    return false;
}

// Presses on a control stay the control's; a press on none grips the box.
void FloatingGroupBox::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || isControlAt(mapFromGlobal(qtcompat::globalPosition(*event)))) {
        GroupBox::mousePressEvent(event);
        return;
    }
    grabbedAt = mapFromGlobal(qtcompat::globalPosition(*event));
    event->accept();
}

void FloatingGroupBox::mouseMoveEvent(QMouseEvent* event)
{
    if (!grabbedAt || !(event->buttons() & Qt::LeftButton)) {
        GroupBox::mouseMoveEvent(event);
        return;
    }
    moveWithinParent(parentWidget()->mapFromGlobal(qtcompat::globalPosition(*event)) - *grabbedAt);
    event->accept();
}

void FloatingGroupBox::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        grabbedAt.reset();
    GroupBox::mouseReleaseEvent(event);
}
