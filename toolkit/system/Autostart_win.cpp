#include "toolkit/system/Autostart.h"

#include <QCoreApplication>
#include <QDir>
#include <QSettings>

namespace autostart {

namespace {

const QString runKey = QStringLiteral("HKEY_CURRENT_USER\\Software\\Microsoft\\Windows\\CurrentVersion\\Run");

QString program()
{
    return QDir::toNativeSeparators(QCoreApplication::applicationFilePath());
}

// The command as the Run entry holds it: the program's path, quoted for the blanks it may hold.
QString command()
{
    return QLatin1Char('"') + program() + QLatin1Char('"');
}

} // namespace

bool isAvailable()
{
    return true;
}

bool apply(bool on)
{
    QSettings run(runKey, QSettings::NativeFormat);
    if (on)
        run.setValue(entryName(program()), command());
    else
        run.remove(entryName(program()));
    run.sync();
    return run.status() == QSettings::NoError;
}

} // namespace autostart
