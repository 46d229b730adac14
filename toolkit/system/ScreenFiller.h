#pragma once

#include <QMetaObject>
#include <QObject>

class QScreen;
class QWidget;

// Keeps a top-level window filling the screen it is on: again when that screen changes its size or
// scaling, and the next one when the window is moved to another screen or its screen goes (a
// projector unplugged). Also without a window manager (kiosk machines, a virtual X server), where
// asking for full screen alone leaves a window at its first size.
class ScreenFiller : public QObject {
public:
    // Fills `filled`'s screen at once.
    explicit ScreenFiller(QWidget* filled);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void follow(QScreen* screen);
    void fill();

    QWidget* window;
    QMetaObject::Connection geometryChanges; // of the screen the window fills
};
