#include "toolkit/Application.h"
#include "toolkit/ScreenKeeper.h"
#include "window/Unit1.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    QApplication::setStyle(QStringLiteral("Fusion"));
    Application::setTitle("Ombrik倒计时软件");
    const ScreenKeeper screenKeeper;
    TForm1 Form1;
    Form1.show();
    return application.exec();
}
