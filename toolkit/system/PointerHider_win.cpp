#include "toolkit/system/PointerHider.h"

#include <QWidget>

#include <windows.h>

// Qt asks for the pointer's leaving once it came in, and knows nothing of this: asked again when
// the pointer shows, the system tells at once where the pointer is already outside.
void PointerHider::followLeaving(bool follow)
{
    TRACKMOUSEEVENT tracking{};
    tracking.cbSize = sizeof tracking;
    tracking.dwFlags = follow ? TME_LEAVE : TME_LEAVE | TME_CANCEL;
    tracking.hwndTrack = reinterpret_cast<HWND>(window->winId());
    TrackMouseEvent(&tracking);
}
