/*
 * Settles whether a start runs, by trying the folder's lock in turn with asking the copy that
 * holds it to come forward. The platform's takeLock() and askRunningCopyForward() do both steps.
 * Failures are kept for error() and logged.
 */
#include "toolkit/system/SingleCopy.h"

#include "toolkit/kernel/Logging.h"

#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>

namespace {

constexpr qint64 waitLimitMs = 10000;
constexpr int retryMs = 50;

} // namespace

bool SingleCopy::claim()
{
    QElapsedTimer waited;
    waited.start();
    for (int wait = 0;; wait = retryMs) {
        const Lock lock = takeLock(wait);
        // Unavailable lets this start run as well; only Busy keeps it in the loop.
        if (lock != Lock::Busy)
            return true;
        // Asked again each round, since a copy that was still starting may answer by now.
        if (askRunningCopyForward())
            return false;
        if (waited.hasExpired(waitLimitMs))
            return false;
    }
}

QString SingleCopy::nameFor(const QString& folder)
{
    const QFileInfo info(folder);
    QString path = info.canonicalFilePath();
    // canonicalFilePath() is empty for a path that does not exist.
    if (path.isEmpty())
        path = QDir::cleanPath(info.absoluteFilePath());
#ifdef Q_OS_WIN
    // Windows' file names are the same whatever their letters' case.
    path = QDir::toNativeSeparators(path).toCaseFolded();
#endif
    // A path may be longer than a name can be and hold characters that a name cannot.
    const QByteArray digest = QCryptographicHash::hash(path.toUtf8(), QCryptographicHash::Sha256).toHex().left(32);
    return QStringLiteral("ombrik-countdown-") + QString::fromLatin1(digest);
}

bool SingleCopy::fail(Error error, const QString& what, const QString& why)
{
    m_error = error;
    m_errorString = QStringLiteral("%1 could not be made (%2)").arg(what, why);
    qCWarning(lcCountdown, "%s: %s", qUtf8Printable(m_errorString),
              error == Error::LockError ? "every copy of this folder runs"
                                        : "a later start waits for this copy to end");
    return false;
}
