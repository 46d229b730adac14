#include "toolkit/SingleCopy.h"

#include "toolkit/Application.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QStandardPaths>

namespace {

constexpr int waitLimitMs = 10000;
constexpr int retryMs = 50;
constexpr char answer = '\n';

// The user's own runtime folder, which no other user can enter and which the system empties at
// each start; the system's temporary folder where there is none.
QString runtimeFolder()
{
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    return folder.isEmpty() ? QDir::tempPath() : folder;
}

// Asks the running copy to bring its window forward: true once it has said it did. A copy that
// is starting, closing or hung says nothing.
bool askForward(const QString& serverPath)
{
    QLocalSocket socket;
    socket.connectToServer(serverPath);
    if (!socket.waitForConnected(retryMs * 10))
        return false;
    return socket.waitForReadyRead(2000) && socket.read(1) == QByteArray(1, answer);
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
        : lock(base + QStringLiteral(".lock")), serverPath(base + QStringLiteral(".socket"))
    {
        // Held for weeks: only a holder that is gone makes the lock stale, never its age.
        lock.setStaleLockTime(0);
    }

    QLockFile lock;
    QString serverPath;
    QLocalServer server;
};

SingleCopy::SingleCopy(const QString& folder)
    : hold(std::make_unique<Hold>(runtimeFolder() + QLatin1Char('/') + nameFor(folder)))
{}

SingleCopy::~SingleCopy() = default;

bool SingleCopy::claim()
{
    QElapsedTimer waited;
    waited.start();
    int wait = 0;
    for (;;) {
        if (hold->lock.tryLock(wait) || hold->lock.error() != QLockFile::LockFailedError)
            return true;
        if (askForward(hold->serverPath))
            return false;
        if (waited.hasExpired(waitLimitMs))
            return false;
        wait = retryMs;
    }
}

void SingleCopy::serve(QWidget* window)
{
    QLocalServer& server = hold->server;
    // What a killed copy left behind; the lock says that no copy listens there now.
    QLocalServer::removeServer(hold->serverPath);
    server.setSocketOptions(QLocalServer::UserAccessOption);
    if (!server.listen(hold->serverPath))
        return;
    QObject::connect(&server, &QLocalServer::newConnection, &server, [&server, window] {
        while (QLocalSocket* caller = server.nextPendingConnection()) {
            QObject::connect(caller, &QLocalSocket::disconnected, caller, &QObject::deleteLater);
            // Ending: the caller waits for the lock instead, and runs once it is free.
            if (Application::isTerminated()) {
                caller->abort();
                continue;
            }
            bringForward(window);
            caller->write(QByteArray(1, answer));
            caller->disconnectFromServer();
        }
    });
    QObject::connect(qApp, &QCoreApplication::aboutToQuit, &server, [&server] { server.close(); });
}
