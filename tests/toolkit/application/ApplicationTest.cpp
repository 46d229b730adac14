// The application object's standard error report.
#include "support/ApplicationMain.h"
#include "support/LogLines.h"
#include "window/WindowTestSupport.h"
#include "toolkit/application/Application.h"

#include <QTest>

#include <stdexcept>

class ApplicationTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { Application::setTitle("Ombrik倒计时软件"); }

    // A handler run from the event loop that throws, as any control's or the window's would.
    void escapingErrorsGetTheStandardReport()
    {
        MessageBoxAnswerer answerer;
        const LogLines log;
        bool ranOn = false;
        QTimer::singleShot(0, [] { throw std::runtime_error("'2147558400' is not a valid integer value"); });
        QTimer::singleShot(10, [&ranOn] { ranOn = true; });
        QTRY_VERIFY(ranOn);
        QCOMPARE(answerer.seen.size(), std::size_t(1));
        // In Chinese: the error's own words, English as a rule, go to the log only.
        QCOMPARE(answerer.seen[0].text,
                 QStringLiteral("有错!请查验。\n程序遇到意外的错误，已继续运行。如果反复出现，请关闭后重新打开程序。"));
        QCOMPARE(log.lines, QStringList{QStringLiteral("A handler failed: '2147558400' is not a valid integer value")});
        QCOMPARE(answerer.seen[0].title, QStringLiteral("Ombrik倒计时软件"));
        QCOMPARE(answerer.seen[0].icon, QMessageBox::Critical);
        QCOMPARE(answerer.seen[0].buttons, QStringList{QStringLiteral("确定")});
    }
};

APPLICATION_TEST_MAIN(ApplicationTest)
#include "ApplicationTest.moc"
