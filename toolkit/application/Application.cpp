/*
 * Holds the program-wide state behind Application's static methods, the title and the ending flag,
 * and sets up Chinese texts and fonts. Events pass through notify(), which turns an escaped
 * exception into a log entry and a message box.
 */
#include "toolkit/application/Application.h"

#include "toolkit/dialogs/MessageDialog.h"
#include "toolkit/kernel/Logging.h"

#include <QCoreApplication>
#include <QFont>
#include <QLocale>
#include <QTranslator>

namespace {

std::string& applicationTitle()
{
    // Made on first use, so it does not depend on the order in which static objects are
    // initialised.
    static std::string title;
    return title;
}

bool& terminated()
{
    static bool value = false;
    return value;
}

} // namespace

Application::Application(int& argc, char** argv) : QApplication(argc, argv)
{}

void Application::useChineseTexts()
{
    QLocale::setDefault(QLocale(QLocale::Chinese, QLocale::China));
    // Static because Qt keeps only a pointer to an installed translator. Once loaded it is no
    // longer empty, so a second call does not install it again.
    static QTranslator translator;
    if (translator.isEmpty() && translator.load(QStringLiteral(":/translations/qtbase_zh_CN.qm")))
        QCoreApplication::installTranslator(&translator);
}

void Application::substituteWindowsFaces()
{
    const QStringList sans{QStringLiteral("Noto Sans CJK SC")};
    // Where the serif face is missing too, the sans one stands in.
    const QStringList serif{QStringLiteral("Noto Serif CJK SC"), sans.front()};
    for (const char* face : {"微软雅黑", "Microsoft YaHei", "黑体", "SimHei", "MS Sans Serif"})
        QFont::insertSubstitutions(QString::fromUtf8(face), sans);
    for (const char* face : {"宋体", "SimSun"})
        QFont::insertSubstitutions(QString::fromUtf8(face), serif);
}

void Application::setTitle(const std::string& title)
{
    applicationTitle() = title;
}

const std::string& Application::title()
{
    return applicationTitle();
}

void Application::terminate()
{
    // exit() only asks the event loop to return; code still running until then can see the flag
    // through isTerminated().
    terminated() = true;
    QCoreApplication::exit(0);
}

bool Application::isTerminated()
{
    return terminated();
}

void Application::reportError(const char* what) noexcept
{
    try {
        qCWarning(lcCountdown, "A handler failed: %s", what);
        messagedialog::reportError(
            title(), "有错!请查验。\n程序遇到意外的错误，已继续运行。如果反复出现，请关闭后重新打开程序。");
    } catch (...) {
        // The report itself failed (no memory, say); the program goes on with the next event.
    }
}

bool Application::notify(QObject* receiver, QEvent* event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& error) {
        reportError(error.what());
    } catch (...) {
        reportError("Unknown error");
    }
    // Reached only after an exception: the event counts as not handled.
    return false;
}
