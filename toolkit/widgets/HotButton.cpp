/*
 * Styles a push button from two fixed colors and lets Return or Enter click it.
 */
#include "toolkit/widgets/HotButton.h"

#include "toolkit/widgets/ColorValue.h"

#include <QKeyEvent>

HotButton::HotButton(const QString& caption, QWidget* parent) : QPushButton(caption, parent)
{
    const QColor face = colorvalue::toQColor(faceColor, Qt::white);
    const QColor frame = colorvalue::toQColor(frameColor, Qt::black);
    // A pressed button is usually hovered too: the later pressed rule wins the background, while
    // hover's 2px border stays.
    setStyleSheet(QStringLiteral("QPushButton { background: %1; border: 1px solid %2; }"
                                 "QPushButton:hover { background: %3; border: 2px solid %2; }"
                                 "QPushButton:pressed { background: %4; }")
                      .arg(face.name(), frame.name(), face.lighter(106).name(), face.darker(112).name()));
}

void HotButton::keyPressEvent(QKeyEvent* event)
{
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    // Keypad Enter carries KeypadModifier, so that one is masked out; with Ctrl, Shift or Alt the
    // key goes to QPushButton.
    if (enter && !(event->modifiers() & ~Qt::KeypadModifier)) {
        click();
        return;
    }
    QPushButton::keyPressEvent(event);
}
