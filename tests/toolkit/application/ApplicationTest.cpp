// The application object's standard error report.
#include "support/ApplicationMain.h"
#include "window/WindowTestSupport.h"
#include "toolkit/application/Application.h"

#include <QTest>

#include <stdexcept>

class ApplicationTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { Application::setTitle("Ombrik倒计时软件"); }

    void errorReportAddsAFullStopAfterLettersDigitsAndChinese()
    {
        const std::pair<const char*, const char*> cases[] = {
            {"'x' is not a valid date and time", "'x' is not a valid date and time."},
            {"9", "9."},
            {"有错", "有错."},
            {"done.", "done."},
            {"wow!", "wow!"},
            {"a,", "a,"},
            {"(a)", "(a)"},
            {"a-", "a-"},
            {"a ", "a "},
            {"", ""},
        };
        for (const auto& [message, report] : cases)
            QCOMPARE(Application::errorReportText(message), std::string(report));
    }

    // A handler run from the event loop that throws, as any control's or the window's would.
    void escapingErrorsGetTheStandardReport()
    {
        MessageBoxAnswerer answerer;
        bool ranOn = false;
        QTimer::singleShot(0, [] { throw std::runtime_error("'2147558400' is not a valid integer value"); });
        QTimer::singleShot(10, [&ranOn] { ranOn = true; });
        QTRY_VERIFY(ranOn);
        QCOMPARE(answerer.seen.size(), std::size_t(1));
        QCOMPARE(answerer.seen[0].text, QStringLiteral("'2147558400' is not a valid integer value."));
        QCOMPARE(answerer.seen[0].title, QStringLiteral("Ombrik倒计时软件"));
        QCOMPARE(answerer.seen[0].icon, QMessageBox::Critical);
        QCOMPARE(answerer.seen[0].buttons, QStringList{QStringLiteral("确定")});
    }
};

APPLICATION_TEST_MAIN(ApplicationTest)
#include "ApplicationTest.moc"
