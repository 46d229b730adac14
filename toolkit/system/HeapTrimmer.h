#pragma once

#include <QObject>

class QWidget;

// Gives the heap's free pages back to the system once, after a window's first frame, and the font
// files' pages its glyphs were read from (FontPages): the start (fonts, settings, the first
// layout) leaves freed memory in the heap that a countdown running for weeks would otherwise keep
// resident all that time.
class HeapTrimmer : public QObject {
public:
    // After `window`'s first frame; `window` must be shown.
    explicit HeapTrimmer(QWidget* window);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};
