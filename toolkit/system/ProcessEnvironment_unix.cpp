#include "toolkit/system/ProcessEnvironment.h"

#include <QByteArray>
#include <QtGlobal>

#include <xcb/xcb.h>

#include <cstdint>
#include <malloc.h>
#include <unistd.h>

namespace processenvironment {

namespace {

// Whether a frame of the X screen the program starts on is larger than the X server's largest
// request; not where no X server answers.
bool framesLargerThanARequest()
{
    int screenNumber = 0;
    xcb_connection_t* connection = xcb_connect(nullptr, &screenNumber);
    bool larger = false;
    if (xcb_connection_has_error(connection) == 0) {
        xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(connection));
        for (; screenNumber > 0 && screens.rem > 1; --screenNumber)
            xcb_screen_next(&screens);
        const std::uint64_t frameBytes = std::uint64_t{screens.data->width_in_pixels} * screens.data->height_in_pixels *
            4;
        larger = frameBytes > std::uint64_t{xcb_get_maximum_request_length(connection)} * 4;
    }
    xcb_disconnect(connection);
    return larger;
}

// On X, Qt sends a window's changes without shared memory where a whole frame fits in one X
// request: shared memory would make each second's repaint of a few digits wait on a round trip to
// the X server first, which costs more than sending those few pixels. A larger frame (4K) is sent
// in pieces through a copy as large as a request, which stays allocated for the window's life:
// there shared memory costs less memory and a faster first frame. The window fills the screen, so
// the frame is the X screen's size.
void shareMemoryOnlyForFramesLargerThanARequest()
{
    if (qEnvironmentVariableIsSet("QT_XCB_NO_MITSHM"))
        return;
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    if (!platform.isEmpty() && !platform.startsWith("xcb"))
        return;
    if (!framesLargerThanARequest())
        qputenv("QT_XCB_NO_MITSHM", "1");
}

// Where no session bus address is given, the bus library would run dbus-launch to start a bus
// (for Qt's accessibility bridge and for keeping the screen on): a fork that holds up the first
// frame, 25 ms at 4K, and a bus left running behind a kiosk wherever dbus-launch is installed. The
// bus's standard place is given instead, so that a bus there is used and none is started.
void useOnlyARunningSessionBus()
{
    if (qEnvironmentVariableIsSet("DBUS_SESSION_BUS_ADDRESS"))
        return;
    QByteArray runtimeFolder = qgetenv("XDG_RUNTIME_DIR");
    if (runtimeFolder.isEmpty())
        runtimeFolder = "/run/user/" + QByteArray::number(getuid());
    qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=" + runtimeFolder + "/bus");
}

// Buffers of a screen's size or more that Qt allocates (a backing store, a picture while it is
// drawn) get mappings of their own and go back to the system when freed. Left to itself, glibc
// raises its threshold for that to the size of the first such buffer freed, and from then on
// keeps every one in its heaps, the worker threads' included, long after it was freed.
void returnLargeBuffers()
{
#ifdef __GLIBC__
    mallopt(M_MMAP_THRESHOLD, 2 << 20);
#endif
}

} // namespace

void prepareForQt()
{
    shareMemoryOnlyForFramesLargerThanARequest();
    useOnlyARunningSessionBus();
    returnLargeBuffers();
}

} // namespace processenvironment
