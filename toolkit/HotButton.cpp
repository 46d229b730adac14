/*
 * A push button whose whole look is one style sheet, built in the constructor.
 */
#include "toolkit/HotButton.h"

#include "toolkit/ColorValue.h"

HotButton::HotButton(const QString& caption, QWidget* parent) : QPushButton(caption, parent)
{
    const QColor face = colorvalue::toQColor(faceColor, Qt::white);
    const QColor frame = colorvalue::toQColor(frameColor, Qt::black);
    // A white face cannot get lighter, so there the 2-pixel frame alone marks hovering.
    setStyleSheet(QStringLiteral("QPushButton { background: %1; border: 1px solid %2; }"
                                 "QPushButton:hover { background: %3; border: 2px solid %2; }"
                                 "QPushButton:pressed { background: %4; }")
                      .arg(face.name(), frame.name(), face.lighter(106).name(), face.darker(112).name()));
}
