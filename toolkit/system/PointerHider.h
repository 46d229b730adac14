#pragma once

#include <QObject>
#include <QPoint>
#include <QTimer>

#include <functional>

class QWidget;

// Hides the pointer over a display left still: about three seconds after the last move, press or
// key anywhere in the program, the window's pointer goes blank, and any of them shows it again at
// once. It is never hidden while a menu or a modal window of Qt's is open, nor while `keepShown`
// says so (a box of the system's own, which Qt does not see, is for it to say).
class PointerHider : public QObject {
public:
    // Hidden at the first whole second this long after the last input, give or take half a second.
    static constexpr int stillMilliseconds = 3000;

    PointerHider(QWidget* hiddenOver, std::function<bool()> keepPointerShown);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void startStillTimer();
    void show();
    void hideIfStill();
    bool mayHide() const;
    // Whether the system tells the window when the pointer leaves it, as Qt has it do for its
    // leave events. Off while the pointer is hidden: Wine finds out by looking for the pointer
    // 2.5 times a second, at a cost of sixteen requests to its server each time.
    void followLeaving(bool follow);

    QWidget* window;
    std::function<bool()> keepShown;
    QTimer stillTimer;
    QPoint lastPosition;
    bool hidden = false;
};
