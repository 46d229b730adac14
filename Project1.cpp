#include "core/io/ProgramFolder.h"
#include "toolkit/application/Application.h"
#include "toolkit/system/DesktopEntries.h"
#include "toolkit/system/HeapTrimmer.h"
#include "toolkit/system/ProcessEnvironment.h"
#include "toolkit/kernel/QtCompat.h"
#include "toolkit/system/ScreenKeeper.h"
#include "toolkit/system/SingleCopy.h"
#include "window/Unit1.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    processenvironment::prepareForQt();
    qtcompat::scaleWithTheScreen();
    Application application(argc, argv);
    SingleCopy copy(programfolder::path());
    if (!copy.claim())
        return 0;
#if !defined(Q_OS_WIN)
    // On Windows the controls keep the system's own look.
    QApplication::setStyle(QStringLiteral("Fusion"));
    desktopentries::keepInLine();
#endif
    Application::useChineseTexts();
    Application::substituteWindowsFaces();
    const std::string title = "Ombrik倒计时软件";
    Application::setTitle(title);
    const ScreenKeeper screenKeeper(QString::fromStdString(title));
    TForm1 Form1;
    // Before the window shows: a later start during a message of the start (settings that cannot
    // be used) brings that message forward instead of waiting for it.
    copy.serve(&Form1, &Application::isTerminated);
    Form1.show();
    new HeapTrimmer(&Form1);
    return application.exec();
}
