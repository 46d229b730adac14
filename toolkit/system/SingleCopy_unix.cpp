#include "toolkit/system/SingleCopy.h"

#include "toolkit/kernel/Logging.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSocketNotifier>
#include <QStandardPaths>
#include <QThread>

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

// The lock and the socket are the system's own, not Qt's: Qt's network module would bring a dozen
// libraries (proxies, Kerberos) into memory for one local socket, and an flock() lock goes with
// its process however that ends, where a lock file's holder has to be guessed from its number.
namespace {

constexpr char answer = '\n';

// The user's own runtime folder, which no other user can enter and which the system empties at
// each start. Where the session names none that is the user's, Qt makes one in the temporary
// folder; the temporary folder itself where even that fails.
QString runtimeFolder()
{
    const QString named = qEnvironmentVariable("XDG_RUNTIME_DIR");
    QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (!named.isEmpty() && !folder.isEmpty() &&
        QFileInfo(folder).canonicalFilePath() == QFileInfo(named).canonicalFilePath())
        return folder;
    if (folder.isEmpty())
        folder = QDir::tempPath();
    qCWarning(lcCountdown,
              "No runtime folder of the user's own (XDG_RUNTIME_DIR %s): the single-copy lock goes into %s",
              named.isEmpty() ? "is not set" : "names no folder of the user's", qUtf8Printable(folder));
    return folder;
}

QString systemError()
{
    return QString::fromLocal8Bit(std::strerror(errno));
}

// The socket's address; false where the path is too long for one.
bool addressOf(const QByteArray& path, sockaddr_un& address)
{
    address = {};
    address.sun_family = AF_UNIX;
    if (static_cast<std::size_t>(path.size()) >= sizeof address.sun_path)
        return false;
    std::memcpy(address.sun_path, path.constData(), static_cast<std::size_t>(path.size()));
    return true;
}

sockaddr* asSocketAddress(sockaddr_un& address)
{
    return reinterpret_cast<sockaddr*>(&address);
}

void bringForward(QWidget* window)
{
    window->setWindowState((window->windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
    window->show();
    window->raise();
    window->activateWindow();
}

} // namespace

struct SingleCopy::Hold {
    explicit Hold(const QString& base)
        : lockPath(QFile::encodeName(base + QStringLiteral(".lock"))),
          socketPath(QFile::encodeName(base + QStringLiteral(".socket")))
    {}

    ~Hold()
    {
        stopListening();
        if (lock >= 0)
            close(lock);
    }

    void stopListening()
    {
        if (listener < 0)
            return;
        notifier.reset();
        close(listener);
        listener = -1;
        unlink(socketPath.constData());
    }

    void answerCallers(QWidget* window, const std::function<bool()>& isEnding) const
    {
        int caller;
        while ((caller = accept4(listener, nullptr, nullptr, SOCK_CLOEXEC)) >= 0) {
            // Ending: the caller waits for the lock instead, and runs once it is free.
            if (!isEnding()) {
                bringForward(window);
                // A caller that has given up waiting is gone: no SIGPIPE for this copy.
                [[maybe_unused]] const ssize_t sent = send(caller, &answer, 1, MSG_NOSIGNAL);
            }
            close(caller);
        }
    }

    QByteArray lockPath;
    QByteArray socketPath;
    int lock = -1;
    int lockErrno = 0;
    int listener = -1;
    std::unique_ptr<QSocketNotifier> notifier;
    QObject context;
};

SingleCopy::SingleCopy(const QString& folder)
    : hold(std::make_unique<Hold>(runtimeFolder() + QLatin1Char('/') + nameFor(folder)))
{
    hold->lock = open(hold->lockPath.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    hold->lockErrno = errno;
}

SingleCopy::~SingleCopy() = default;

SingleCopy::Lock SingleCopy::takeLock(int waitMs)
{
    if (hold->lock < 0) {
        errno = hold->lockErrno;
        fail(Error::LockError, QStringLiteral("The lock ") + QFile::decodeName(hold->lockPath), systemError());
        return Lock::Unavailable;
    }
    QThread::msleep(static_cast<unsigned long>(waitMs));
    if (flock(hold->lock, LOCK_EX | LOCK_NB) == 0)
        return Lock::Taken;
    if (errno == EWOULDBLOCK)
        return Lock::Busy;
    fail(Error::LockError, QStringLiteral("The lock ") + QFile::decodeName(hold->lockPath), systemError());
    return Lock::Unavailable;
}

// A copy that is starting, ending or hung says nothing.
bool SingleCopy::askRunningCopyForward()
{
    sockaddr_un address;
    if (!addressOf(hold->socketPath, address))
        return false;
    const int connection = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (connection < 0)
        return false;
    bool forwarded = false;
    if (connect(connection, asSocketAddress(address), sizeof address) == 0) {
        pollfd waiting{connection, POLLIN, 0};
        char reply = 0;
        forwarded = poll(&waiting, 1, answerLimitMs) == 1 && read(connection, &reply, 1) == 1 && reply == answer;
    }
    close(connection);
    return forwarded;
}

SingleCopy::Error SingleCopy::serve(QWidget* window, std::function<bool()> isEnding)
{
    const QString socketName = QStringLiteral("The socket ") + QFile::decodeName(hold->socketPath);
    sockaddr_un address;
    if (!addressOf(hold->socketPath, address))
        return fail(Error::SocketError, socketName, QStringLiteral("its path is too long"));
    // What a killed copy left behind: the lock says that no copy listens there now.
    unlink(hold->socketPath.constData());
    hold->listener = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (hold->listener < 0)
        return fail(Error::SocketError, socketName, systemError());
    if (bind(hold->listener, asSocketAddress(address), sizeof address) != 0 || listen(hold->listener, 4) != 0) {
        const QString why = systemError();
        hold->stopListening();
        return fail(Error::SocketError, socketName, why);
    }
    // Only this user's copies may ask, where the folder is the shared temporary one.
    chmod(hold->socketPath.constData(), 0600);
    hold->notifier = std::make_unique<QSocketNotifier>(hold->listener, QSocketNotifier::Read);
    Hold* held = hold.get();
    QObject::connect(hold->notifier.get(), &QSocketNotifier::activated, &hold->context,
                     [held, window, isEnding = std::move(isEnding)] { held->answerCallers(window, isEnding); });
    QObject::connect(qApp, &QCoreApplication::aboutToQuit, &hold->context, [held] { held->stopListening(); });
    return Error::NoError;
}
