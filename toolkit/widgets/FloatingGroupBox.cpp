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
// middles of the bottom and top edges; then, where `beside` is given, just below and just above
// it, for a screen too low for the margins. Each within the parent, as the box would stand there.
QList<QPoint> FloatingGroupBox::places(const QRect& beside) const
{
    const QSize room = parentWidget()->size();
    const int left = margin;
    const int right = room.width() - width() - margin;
    const int middle = (room.width() - width()) / 2;
    const int top = margin;
    const int bottom = room.height() - height() - margin;
    QList<QPoint> places{{right, bottom}, {left, bottom}, {right, top}, {left, top}, {middle, bottom}, {middle, top}};
    if (!beside.isEmpty()) {
        for (const int y : {beside.bottom() + 1, beside.top() - height()})
            places << QPoint(right, y) << QPoint(left, y) << QPoint(middle, y);
    }
    for (QPoint& place : places)
        place = withinParent(place);
    return places;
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

void FloatingGroupBox::placeClear(const QWidget* first)
{
    const QList<QRect> clear = areasToKeepClear();
    if (!first && !keptClearOf.isEmpty())
        first = keptClearOf.first();
    const QRect firstArea = first && first->isVisible() ? first->geometry() : QRect();
    const QList<QPoint> candidates = places(firstArea);
    const auto covered = [&](QPoint place, const QRect& area) {
        return areaOf(QRect(place, size()).intersected(area));
    };
    const auto coveredOfAll = [&](QPoint place) {
        qint64 sum = 0;
        for (const QRect& area : clear)
            sum += covered(place, area);
        return sum;
    };
    // The earliest place that covers least of the first, and of that, least of all.
    const auto best = std::min_element(candidates.begin(), candidates.end(), [&](QPoint one, QPoint other) {
        return std::pair(covered(one, firstArea), coveredOfAll(one)) <
            std::pair(covered(other, firstArea), coveredOfAll(other));
    });
    if (best != candidates.end())
        moveWithinParent(*best);
}

// Only a move up or down of one it covers: a countdown centred anew each second moves sideways,
// and a box the user dragged beside it stays where it was put. The one moved is the one the user
// adjusts: the box goes off that one first.
bool FloatingGroupBox::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Move && isVisible()) {
        const auto* move = static_cast<const QMoveEvent*>(event);
        const auto* moved = static_cast<const QWidget*>(watched);
        if (move->pos().y() != move->oldPos().y() && moved->isVisible() && geometry().intersects(moved->geometry()))
            placeClear(moved);
    }
    return GroupBox::eventFilter(watched, event);
}

QPoint FloatingGroupBox::withinParent(QPoint topLeft) const
{
    const QSize room = parentWidget()->size();
    return {std::clamp(topLeft.x(), 0, std::max(0, room.width() - width())),
            std::clamp(topLeft.y(), 0, std::max(0, room.height() - height()))};
}

void FloatingGroupBox::moveWithinParent(QPoint topLeft)
{
    move(withinParent(topLeft));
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
