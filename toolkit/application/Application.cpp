#include "toolkit/application/Application.h"

#include "toolkit/dialogs/MessageDialog.h"

#include <QCoreApplication>
#include <QFont>
#include <QLocale>
#include <QTranslator>

namespace {

std::string& applicationTitle()
{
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
    static QTranslator translator;
    if (translator.isEmpty() && translator.load(QStringLiteral(":/translations/qtbase_zh_CN.qm")))
        QCoreApplication::installTranslator(&translator);
}

void Application::substituteWindowsFaces()
{
    const QStringList sans{QStringLiteral("Noto Sans CJK SC")};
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
    terminated() = true;
    QCoreApplication::exit(0);
}

bool Application::isTerminated()
{
    return terminated();
}

std::string Application::errorReportText(const std::string& message)
{
    if (!message.empty() && static_cast<unsigned char>(message.back()) > '.')
        return message + ".";
    return message;
}

void Application::reportError(const std::string& message) noexcept
{
    try {
        messagedialog::reportError(title(), errorReportText(message));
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
    return false;
}
