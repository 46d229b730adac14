#include "toolkit/system/SingleCopy.h"

#include "core/io/PathText.h"
#include "toolkit/kernel/Logging.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSocketNotifier>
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
// The lock is on the folder itself, so that starts with other environments, through a link or a
// bind mount, find it all the same.
namespace {

constexpr char answer = '\n';

QString systemError()
{
    return QString::fromLocal8Bit(std::strerror(errno));
}

// Whether `folder` is a folder of the user's own that no one else may enter: a name in a shared
// folder that another user made first, or a link to elsewhere, is not.
bool isPrivate(const QString& folder)
{
    struct stat status {};
    return lstat(QFile::encodeName(folder).constData(), &status) == 0 && S_ISDIR(status.st_mode) &&
        status.st_uid == getuid() && (status.st_mode & 077) == 0;
}

// The user's own folder for the socket, whoever started the program and how: the runtime folder
// the session names, else the one the system keeps for the user (a start from cron or an
// autostart may have no session), else one of the program's own, made in the temporary folder
// for the user alone; empty where that is taken by another user. `note` says which it is not.
QString socketFolder(QString& note)
{
    QString named = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!named.isEmpty() && isPrivate(named))
        return named;
    note = named.isEmpty() ? QStringLiteral("is not set") : QStringLiteral("names no folder of the user's");
    QString system = QStringLiteral("/run/user/%1").arg(getuid());
    if (isPrivate(system))
        return system;
    const QString own = QDir::tempPath() + QStringLiteral("/ombrik-countdown-%1").arg(getuid());
    if (mkdir(QFile::encodeName(own).constData(), 0700) != 0 && errno != EEXIST)
        return QString();
    return isPrivate(own) ? own : QString();
}

// The socket's address; false where the path is too long for one.
bool addressOf(const QByteArray& path, sockaddr_un& address)
{
    address = {};
    address.sun_family = AF_UNIX;
    if (path.isEmpty() || static_cast<std::size_t>(path.size()) >= sizeof address.sun_path)
        return false;
    std::memcpy(address.sun_path, path.constData(), static_cast<std::size_t>(path.size()));
    return true;
}

sockaddr* asSocketAddress(sockaddr_un& address)
{
    return reinterpret_cast<sockaddr*>(&address);
}

// The window, and over it the box it shows, if one is open: the box is what waits for the user.
void bringForward(QWidget* window)
{
    window->setWindowState((window->windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
    window->show();
    window->raise();
    window->activateWindow();
    if (QWidget* box = QApplication::activeModalWidget()) {
        box->raise();
        box->activateWindow();
    }
}

} // namespace

struct SingleCopy::Hold {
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

    QString folder;
    QByteArray socketPath; // empty where there is no private folder for it
    QString socketNote;    // why the socket is not in the session's runtime folder
    int lock = -1;         // the folder itself, held with flock(): the same however it is reached
    int lockErrno = 0;
    int listener = -1;
    std::unique_ptr<QSocketNotifier> notifier;
    QObject context;
};

SingleCopy::SingleCopy(const std::filesystem::path& folder) : hold(std::make_unique<Hold>())
{
    hold->folder = QString::fromStdString(pathtext::utf8(folder));
    hold->lock = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    hold->lockErrno = errno;
    const QString socketFolder = ::socketFolder(hold->socketNote);
    // Named by the folder's own identity where it can be had, as the lock is.
    struct stat identity {};
    const QString name = hold->lock >= 0 && fstat(hold->lock, &identity) == 0
        ? QStringLiteral("ombrik-countdown-%1-%2").arg(identity.st_dev).arg(identity.st_ino)
        : nameFor(hold->folder);
    if (!socketFolder.isEmpty())
        hold->socketPath = QFile::encodeName(socketFolder + QLatin1Char('/') + name + QStringLiteral(".socket"));
}

SingleCopy::~SingleCopy() = default;

SingleCopy::Lock SingleCopy::takeLock(int waitMs)
{
    const QString lockName = QStringLiteral("The lock on ") + hold->folder;
    if (hold->lock < 0) {
        errno = hold->lockErrno;
        fail(Error::LockError, lockName, systemError());
        return Lock::Unavailable;
    }
    QThread::msleep(static_cast<unsigned long>(waitMs));
    if (flock(hold->lock, LOCK_EX | LOCK_NB) == 0)
        return Lock::Taken;
    if (errno == EWOULDBLOCK)
        return Lock::Busy;
    fail(Error::LockError, lockName, systemError());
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

bool SingleCopy::serve(QWidget* window, std::function<bool()> isEnding)
{
    if (hold->socketPath.isEmpty())
        return fail(
            Error::SocketError, QStringLiteral("The socket"),
            QStringLiteral("no runtime folder of the user's own (XDG_RUNTIME_DIR %1), and %2/ombrik-countdown-%3 "
                           "is another user's")
                .arg(hold->socketNote, QDir::tempPath())
                .arg(getuid()));
    if (!hold->socketNote.isEmpty())
        qCWarning(lcCountdown, "No runtime folder of the user's own (XDG_RUNTIME_DIR %s): the socket goes into %s",
                  qUtf8Printable(hold->socketNote),
                  qUtf8Printable(QFileInfo(QFile::decodeName(hold->socketPath)).path()));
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
    hold->notifier = std::make_unique<QSocketNotifier>(hold->listener, QSocketNotifier::Read);
    Hold* held = hold.get();
    QObject::connect(hold->notifier.get(), &QSocketNotifier::activated, &hold->context,
                     [held, window, isEnding = std::move(isEnding)] { held->answerCallers(window, isEnding); });
    QObject::connect(qApp, &QCoreApplication::aboutToQuit, &hold->context, [held] { held->stopListening(); });
    return true;
}
