// The message boxes where a Windows user expects them: centred on the screen, answering the keys
// a Windows question answers, and giving the focus back when they close.
#include "support/ApplicationMain.h"
#include "window/WindowTestSupport.h"
#include "toolkit/application/Application.h"
#include "toolkit/dialogs/MessageDialog.h"

#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QVBoxLayout>

#include <functional>
#include <optional>
#include <utility>

namespace {

// Runs `step` on the open box every few milliseconds, until it returns true or `poll` goes.
void onTheBox(QTimer& poll, std::function<bool(QWidget& box)> step)
{
    // The box calls block in an event loop of their own, so this timer is what reaches an open
    // box. The connection belongs to the timer: once `poll` is destroyed, neither `step` nor what
    // it captured by reference is used again.
    QObject::connect(&poll, &QTimer::timeout, [&poll, step = std::move(step)] {
        QWidget* box = QApplication::activeModalWidget();
        if (box && box->isVisible() && step(*box))
            poll.stop();
    });
    poll.start(10);
}

} // namespace

// Each test sets up its answer before it opens a box, because the call that opens one returns only
// after the box has closed.
class MessageDialogTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { Application::setTitle("Ombrik倒计时软件"); }

    void plainBoxesAreCentredOnTheScreen()
    {
        std::optional<QPoint> centre;
        std::optional<QPoint> screenCentre;
        QTimer poll;
        onTheBox(poll, [&](QWidget& box) {
            centre = box.frameGeometry().center();
            screenCentre = box.screen()->availableGeometry().center();
            // The click closes the box, so both centres are read before it. The cast is unchecked
            // and needs `inform` to open a QMessageBox with a default button.
            static_cast<QMessageBox&>(box).defaultButton()->click();
            return true;
        });
        messagedialog::inform(Application::title(), "保存成功！软件即将关闭，请重新打开。");
        QVERIFY(centre.has_value());
        // The distance adds both axes: one pixel off in x and in y gives 2 and passes, two and one
        // give 3 and fail. QRect::center() rounds to whole pixels, so an exact match can't be
        // asked for.
        QVERIFY2((*centre - *screenCentre).manhattanLength() <= 2,
                 qPrintable(QStringLiteral("box centred at %1,%2, the screen at %3,%4")
                                .arg(centre->x())
                                .arg(centre->y())
                                .arg(screenCentre->x())
                                .arg(screenCentre->y())));
    }

    void theFocusComesBackAfterABox()
    {
        QWidget window;
        auto* layout = new QVBoxLayout(&window);
        auto* first = new QLineEdit(&window);
        auto* second = new QLineEdit(&window);
        layout->addWidget(first);
        layout->addWidget(second);
        window.show();
        QApplication::setActiveWindow(&window);
        // The second field, not the first, so that focus merely landing on the window's first
        // field doesn't pass for focus given back.
        second->setFocus(Qt::TabFocusReason);
        QCOMPARE(QApplication::focusWidget(), second);
        {
            MessageBoxAnswerer answerer;
            messagedialog::inform(Application::title(), "保存失败！请查验。");
            QCOMPARE(answerer.seen.size(), std::size_t(1));
        }
        // The window gets its focus back through events, which QTRY_COMPARE keeps handling while
        // it waits.
        QTRY_COMPARE(QApplication::focusWidget(), second);
        {
            MessageBoxAnswerer answerer({QStringLiteral("否")});
            QVERIFY(!messagedialog::askYesNo(&window, "程序即将关闭退出！", "提示"));
        }
        QTRY_COMPARE(QApplication::focusWidget(), second);
    }

    void questionTakesYAndNButNotEsc_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<bool>("answer");
        QTest::newRow("Y") << int(Qt::Key_Y) << true;
        QTest::newRow("N") << int(Qt::Key_N) << false;
    }

    void questionTakesYAndNButNotEsc()
    {
#ifdef _WIN32
        QSKIP("On Windows the question is the system's own box, which takes the keys itself.");
#endif
        QFETCH(int, key);
        QFETCH(bool, answer);
        bool escPressed = false;
        std::optional<bool> openAfterEsc;
        QTimer poll;
        onTheBox(poll, [&](QWidget& box) {
            // Esc and the answering key go out on separate ticks. Returning false keeps the timer
            // running, so the next tick sees what Esc did.
            if (!escPressed) {
                QTest::keyClick(&box, Qt::Key_Escape);
                escPressed = true;
                return false;
            }
            openAfterEsc = box.isVisible();
            QTest::keyClick(&box, Qt::Key(key));
            return true;
        });
        QCOMPARE(messagedialog::askYesNo(nullptr, "程序即将关闭退出！", "提示"), answer);
        // Had Esc closed the box, the second step would not have run and this would be empty. The
        // answer alone could miss that in the N row, where false is expected anyway.
        QCOMPARE(openAfterEsc, std::optional<bool>(true));
    }
};

APPLICATION_TEST_MAIN(MessageDialogTest)
#include "MessageDialogTest.moc"
