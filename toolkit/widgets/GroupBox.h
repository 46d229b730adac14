#pragma once

#include <QGroupBox>

// A group's frame as Windows draws it: a thin rectangle whose top line runs through the middle of
// the caption. Styles that start the frame below the caption would run it through the controls
// placed just under it.
class GroupBox : public QGroupBox {
public:
    GroupBox(const QString& caption, QWidget* parent);

protected:
    void paintEvent(QPaintEvent* event) override;
};
