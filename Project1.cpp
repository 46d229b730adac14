#include "core/io/ProgramFolder.h"
#include "core/settings/SettingsFile.h"
#include "toolkit/application/Application.h"
#include "toolkit/system/ProcessEnvironment.h"
#include "toolkit/kernel/QtCompat.h"
#include "toolkit/system/ScreenKeeper.h"
#include "toolkit/system/SingleCopy.h"
#include "window/Unit1.h"

#include <QApplication>
#include <QFile>

namespace {

// A program copied without its folder zy, the commonest slip, starts with the settings it ships
// with instead of a black screen and a report every second. Where they cannot be written (a
// read-only folder) it starts as it would have.
void writeShippedSettingsIfMissing()
{
    QFile shipped(QStringLiteral(":/opt.ini"));
    shipped.open(QIODevice::ReadOnly);
    const QByteArray bytes = shipped.readAll();
    try {
        SettingsFile().createIfMissing(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
    } catch (const FileWriteError&) {}
}

} // namespace

int main(int argc, char* argv[])
{
    processenvironment::prepareForQt();
    qtcompat::scaleWithTheScreen();
    Application application(argc, argv);
    SingleCopy copy(QString::fromStdU16String(programfolder::path().u16string()));
    if (!copy.claim())
        return 0;
#if !defined(Q_OS_WIN)
    // On Windows the controls keep the system's own look.
    QApplication::setStyle(QStringLiteral("Fusion"));
#endif
    Application::useChineseTexts();
    Application::substituteWindowsFaces();
    const std::string title = "Ombrik倒计时软件";
    Application::setTitle(title);
    writeShippedSettingsIfMissing();
    const ScreenKeeper screenKeeper(QString::fromStdString(title));
    TForm1 Form1;
    Form1.show();
    copy.serve(&Form1, &Application::isTerminated);
    return application.exec();
}
