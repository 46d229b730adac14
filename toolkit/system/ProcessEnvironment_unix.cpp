#include "toolkit/system/ProcessEnvironment.h"

#include <QByteArray>
#include <QtGlobal>

#include <malloc.h>
#include <unistd.h>

namespace processenvironment {

namespace {

// On X, Qt sends the window's changes without shared memory: with it, each second's repaint of a
// few digits would wait on a round trip to the X server first, which costs more than sending
// those few pixels.
void sendWithoutSharedMemory()
{
    if (!qEnvironmentVariableIsSet("QT_XCB_NO_MITSHM"))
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
    sendWithoutSharedMemory();
    useOnlyARunningSessionBus();
    returnLargeBuffers();
}

} // namespace processenvironment
