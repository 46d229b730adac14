#include "toolkit/Application.h"
#include "toolkit/ScreenKeeper.h"
#include "window/Unit1.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    // On X, Qt sends the window's changes without shared memory: with it, each second's repaint
    // of a few digits would wait on a round trip to the X server first, which costs more than
    // sending those few pixels.
    if (!qEnvironmentVariableIsSet("QT_XCB_NO_MITSHM"))
        qputenv("QT_XCB_NO_MITSHM", "1");
    QApplication application(argc, argv);
    QApplication::setStyle(QStringLiteral("Fusion"));
    Application::setTitle("Ombrik倒计时软件");
    const ScreenKeeper screenKeeper;
    TForm1 Form1;
    Form1.show();
    return application.exec();
}
