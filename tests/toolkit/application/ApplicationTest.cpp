// The application object's standard error report.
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

    void escapingErrorsGetTheStandardReport()
    {
        MessageBoxAnswerer answerer;
        Application::guard([] { throw std::runtime_error("'2147558400' is not a valid integer value"); });
        QCOMPARE(answerer.seen.size(), std::size_t(1));
        QCOMPARE(answerer.seen[0].text, QStringLiteral("'2147558400' is not a valid integer value."));
        QCOMPARE(answerer.seen[0].title, QStringLiteral("Ombrik倒计时软件"));
        QCOMPARE(answerer.seen[0].icon, QMessageBox::Critical);
        QCOMPARE(answerer.seen[0].buttons, QStringList{QStringLiteral("确定")});
    }
};

QTEST_MAIN(ApplicationTest)
#include "ApplicationTest.moc"
