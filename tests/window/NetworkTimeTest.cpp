// The school's time server: a board whose clock is off counts by the server's time, and a board
// whose clock is wrong for certain says so under the countdown.

// Before anything that includes windows.h, which would bring the older sockets.
#include "support/SntpResponder.h"

#include "support/ApplicationMain.h"
#include "WindowTestSupport.h"
#include "core/time/Clock.h"
#include "core/time/DateTimeFormat.h"
#include "toolkit/application/Application.h"
#include "toolkit/dialogs/MessageDialog.h"
#include "toolkit/system/NetworkTime.h"
#include "window/Unit1.h"

#include <QElapsedTimer>
#include <QRegularExpression>
#include <QTest>

#include <chrono>
#include <cmath>
#include <optional>

namespace {

using namespace std::chrono_literals;

// An answer comes within this many milliseconds.
constexpr int answerLimit = 10000;

// The end moment a day after the system clock's now, to the whole second.
SettingsOnDisk::Keys aDayAhead(const std::string& server)
{
    const DateTime end = std::floor((Clock::now() + 1.0) * datetime::secondsPerDay) / datetime::secondsPerDay;
    const DateTimeFormat& forms = DateTimeFormat::user();
    SettingsOnDisk::Keys keys = SettingsOnDisk::complete(
        {{settingskeys::endDate, forms.formatDate(end)}, {settingskeys::endTime, forms.formatTime(end)}});
    if (!server.empty())
        keys.emplace_back(settingskeys::timeServer, server);
    return keys;
}

// A board counting down to a day after its clock's now, asking `server` (none where empty).
struct Board {
    explicit Board(const std::string& server)
    {
        settings.write(aDayAhead(server));
        written.start();
        form.emplace();
        form->show();
    }

    // The seconds left by the system clock until the end that was written.
    long long byTheSystemClock() const { return 86400 - written.elapsed() / 1000; }

    SettingsOnDisk settings;
    QElapsedTimer written;
    std::optional<TForm1> form;
};

// The seconds the countdown shows.
long long shownSeconds(const TForm1& form)
{
    static const QRegularExpression fields(QStringLiteral("^(\\d+)天(\\d+)小时(\\d+)分(\\d+)秒$"));
    const QRegularExpressionMatch match = fields.match(QString::fromStdString(form.Label14->caption()));
    if (!match.hasMatch())
        return -1;
    return match.captured(1).toLongLong() * 86400 + match.captured(2).toLongLong() * 3600 +
        match.captured(3).toLongLong() * 60 + match.captured(4).toLongLong();
}

NetworkTime& networkTimeOf(TForm1& form)
{
    auto* time = dynamic_cast<NetworkTime*>(form.findChild<QObject*>(QStringLiteral("networkTime")));
    Q_ASSERT(time);
    return *time;
}

} // namespace

class NetworkTimeTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { Application::setTitle("Ombrik倒计时软件"); }

    // Five minutes ahead of the board: the countdown shows five minutes less than the board's own
    // clock gives; the server stopped, it keeps counting by the last offset, and no box opens.
    void countsByTheServersTimeAndKeepsItsLastOffset()
    {
        SntpResponder responder(300s);
        Board board(responder.name());
        TForm1& form = *board.form;
        form.preparePanel();
        const QString server = QString::fromStdString(responder.name());
        QTRY_COMPARE_WITH_TIMEOUT(form.Label17->text(), "计时按时间服务器 " + server + "：本机慢 5 分 0 秒",
                                  answerLimit);
        form.Timer1Timer();
        QVERIFY2(std::abs(shownSeconds(form) - (board.byTheSystemClock() - 300)) <= 2, form.Label14->caption().c_str());
        QVERIFY(form.Label18->isHidden());

        responder.stop();
        networkTimeOf(form).askNow();
        QTRY_VERIFY_WITH_TIMEOUT(form.Label17->text().startsWith("时间服务器 " + server + " 没有应答"), answerLimit);
        QCOMPARE(form.Label17->text(), "时间服务器 " + server + " 没有应答，仍按上次：本机慢 5 分 0 秒");
        form.Timer1Timer();
        QVERIFY2(std::abs(shownSeconds(form) - (board.byTheSystemClock() - 300)) <= 2, form.Label14->caption().c_str());
        QVERIFY(!messagedialog::isOpen());
    }

    void answersNotToBeBelievedAreNotTaken_data()
    {
        QTest::addColumn<int>("manner");
        QTest::addColumn<QString>("said");
        QTest::newRow("wrong origin") << static_cast<int>(SntpResponder::Manner::WrongOrigin) << "的应答不可用";
        QTest::newRow("stratum 0") << static_cast<int>(SntpResponder::Manner::KissOfDeath) << "拒绝应答（RATE）";
    }

    void answersNotToBeBelievedAreNotTaken()
    {
        QFETCH(int, manner);
        QFETCH(QString, said);
        SntpResponder responder(300s, static_cast<SntpResponder::Manner>(manner));
        Board board(responder.name());
        TForm1& form = *board.form;
        form.preparePanel();
        const QString server = QString::fromStdString(responder.name());
        QTRY_COMPARE_WITH_TIMEOUT(form.Label17->text(), "时间服务器 " + server + " " + said + "，计时按本机时钟",
                                  answerLimit);
        form.Timer1Timer();
        QVERIFY2(std::abs(shownSeconds(form) - board.byTheSystemClock()) <= 2, form.Label14->caption().c_str());
        QCOMPARE(Clock::correction(), 0ms);
    }

    void withoutAServerNothingChanges()
    {
        Board board("");
        TForm1& form = *board.form;
        form.preparePanel();
        form.Timer1Timer();
        QCOMPARE(form.Label17->text(), QStringLiteral("计时按本机时钟"));
        QVERIFY(form.Label18->isHidden());
        QCOMPARE(Clock::correction(), 0ms);
        QVERIFY2(std::abs(shownSeconds(form) - board.byTheSystemClock()) <= 2, form.Label14->caption().c_str());
    }
};

APPLICATION_TEST_MAIN(NetworkTimeTest)
#include "NetworkTimeTest.moc"
