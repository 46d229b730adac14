#include "toolkit/Application.h"
#include "toolkit/ProcessEnvironment.h"
#include "toolkit/QtCompat.h"
#include "toolkit/ScreenKeeper.h"
#include "window/Unit1.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    processenvironment::prepareForQt();
    qtcompat::scaleWithTheScreen();
    QApplication application(argc, argv);
#if !defined(Q_OS_WIN)
    // On Windows the controls keep the system's own look.
    QApplication::setStyle(QStringLiteral("Fusion"));
#endif
    Application::useChineseTexts();
    Application::substituteWindowsFaces();
    Application::setTitle("Ombrik倒计时软件");
    const ScreenKeeper screenKeeper;
    TForm1 Form1;
    Form1.show();
    return application.exec();
}
