#pragma once

#include "toolkit/widgets/GroupBox.h"

#include <QList>
#include <QPoint>
#include <QRect>

#include <optional>

// A group box that floats over a full-screen display, as a settings panel: placed where it covers
// none of what the user is adjusting, and dragged by any part of it that is not a control (its
// frame, its groups, their captions), never past its parent's edges.
class FloatingGroupBox : public GroupBox {
public:
    // How far in from its parent's edges it is placed.
    static constexpr int margin = 15;

    FloatingGroupBox(const QString& caption, QWidget* parent);

    // Places it in the bottom right corner where it covers none of `clear`; else in the first of
    // the other corners and the middles of the bottom and top edges that covers none; else where
    // it covers the least of the first of `clear`.
    void placeClearOf(const QList<QRect>& clear);
    bool covers(const QList<QRect>& clear) const;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QList<QPoint> places() const;
    bool isControlAt(QPoint position) const;
    void moveWithinParent(QPoint topLeft);

    std::optional<QPoint> grabbedAt; // where in the box a drag holds it
};
