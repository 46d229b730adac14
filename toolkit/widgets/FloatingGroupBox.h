#pragma once

#include "toolkit/widgets/GroupBox.h"

#include <QList>
#include <QPoint>
#include <QRect>

#include <optional>

// A group box that floats over a full-screen display, as a settings panel: placed where it covers
// none of what the user is adjusting, out of the way again when one of those moves up or down
// under it (off that one above all, where no place leaves all of them whole), and dragged by any
// part of it that is not a control (its frame, its groups, their captions), never past its
// parent's edges.
class FloatingGroupBox : public GroupBox {
public:
    // How far in from its parent's edges it is placed.
    static constexpr int margin = 15;

    FloatingGroupBox(const QString& caption, QWidget* parent);

    // The siblings it keeps clear of, the one it must cover least first.
    void keepClearOf(QList<QWidget*> widgets);
    // Places it in the bottom right corner where it covers none of them that shows; else in the
    // first of the other corners and the middles of the bottom and top edges that covers none;
    // else where it covers the least of `first` (by default the first of them), and of that the
    // least of the others.
    void placeClear(const QWidget* first = nullptr);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QList<QPoint> places(const QRect& beside) const;
    QPoint withinParent(QPoint topLeft) const;
    QList<QRect> areasToKeepClear() const;
    bool isControlAt(QPoint position) const;
    void moveWithinParent(QPoint topLeft);

    QList<QWidget*> keptClearOf;
    std::optional<QPoint> grabbedAt; // where in the box a drag holds it
};
