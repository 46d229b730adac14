/*
 * Measures how far the system clock is from a named server and hands that offset to Clock as a
 * correction. A new name, the timer and a step of the system clock lead to ask(), which puts the
 * question to the worker. answered() then keeps the offset or the failure and starts the timer for
 * the next question. The panel's line is worked out from that state, so a change takes the line
 * beforehand and compares it afterwards.
 */
#include "toolkit/system/NetworkTime.h"

#include "core/time/Clock.h"
#include "core/time/ClockCheck.h"
#include "toolkit/kernel/Logging.h"

namespace {

using namespace std::chrono_literals;
using Outcome = TimeServer::Answer::Outcome;

// What the board's clock is, by the steady one: a change of it by more than a second is a step.
std::chrono::nanoseconds systemAheadOfSteadyNow()
{
    // Both clocks advance together, so the difference stays nearly constant until the system clock
    // is set.
    return std::chrono::system_clock::now().time_since_epoch() - std::chrono::steady_clock::now().time_since_epoch();
}

std::chrono::seconds wholeSeconds(std::chrono::microseconds offset)
{
    // For the words shown only, where 1.6 s reads as 2 s; the correction itself keeps its
    // milliseconds.
    return std::chrono::round<std::chrono::seconds>(offset);
}

bool isApplied(std::chrono::microseconds offset)
{
    // Exactly one second either way is not applied; 1,000,001 microseconds is.
    return offset > NetworkTime::appliedBeyond || offset < -NetworkTime::appliedBeyond;
}

// Why an answer was not taken, after the server's name.
std::string refusalWords(const TimeServer::Answer& answer)
{
    switch (answer.reply.refusal) {
    case sntp::Refusal::KissOfDeath:
        return "拒绝应答（" + (answer.reply.kissCode.empty() ? std::string("0") : answer.reply.kissCode) + "）";
    case sntp::Refusal::Unsynchronized: return "自己的时钟未校准（层级 " + std::to_string(answer.reply.stratum) + "）";
    default: return "的应答不可用";
    }
}

std::string failureWords(const TimeServer::Answer& answer)
{
    switch (answer.outcome) {
    case Outcome::NotFound: return "在网络上找不到";
    case Outcome::Refused: return refusalWords(answer);
    default: return "没有应答";
    }
}

} // namespace

NetworkTime::NetworkTime(QObject* parent) : QObject(parent), worker(this)
{
    askTimer.setSingleShot(true);
    connect(&askTimer, &QTimer::timeout, this, &NetworkTime::askNow);
}

NetworkTime::~NetworkTime()
{
    // The correction lives in Clock, not here, and would otherwise outlast the object that keeps
    // it up to date.
    Clock::setCorrection(0ms);
}

void NetworkTime::setServer(const std::string& name)
{
    if (name == serverName)
        return;
    const std::string before = panelLine();
    serverName = name;
    server = TimeServer::parse(name);
    offset.reset();
    failure.reset();
    systemAheadOfSteady.reset();
    worker.callOff();
    askTimer.stop();
    applyOffset();
    // After the question called off, which may still be on its way.
    if (server)
        ask();
    tellIfChanged(before);
}

void NetworkTime::second()
{
    if (!server)
        return;
    const std::chrono::nanoseconds ahead = systemAheadOfSteadyNow();
    // A difference going from 5 s to 7.5 s between two calls is a step. The first call after a new
    // server has nothing to compare with and only takes a reading.
    const bool stepped = systemAheadOfSteady &&
        (ahead - *systemAheadOfSteady > 1s || *systemAheadOfSteady - ahead > 1s);
    // Replaced at each call, so a slow drift that adds up to seconds over many calls is not taken
    // for a step.
    systemAheadOfSteady = ahead;
    if (stepped) {
        qCInfo(lcCountdown, "The system clock was set: the time server is asked again");
        askNow();
    }
}

void NetworkTime::askNow()
{
    if (server && !worker.isBusy())
        ask();
}

void NetworkTime::ask()
{
    // The job gets its own copy of the server, as setServer() may replace the member while the
    // question is still running.
    worker.run([asked = *server](const std::stop_token& stop) { return asked.ask(answerLimit, stop); },
               [this](const TimeServer::Answer& answer) { answered(answer); });
}

void NetworkTime::answered(const TimeServer::Answer& answer)
{
    // Such a question was given up, so its answer must neither touch the present state nor restart
    // the timer.
    if (answer.outcome == Outcome::CalledOff)
        return;
    const std::string before = panelLine();
    if (answer.outcome == Outcome::Answered) {
        offset = answer.offset;
        failure.reset();
        applyOffset();
        askTimer.start(betweenAnswers);
    } else {
        // The offset is left beside the failure, and so failureLine() can say that the last
        // correction still holds.
        failure = answer;
        askTimer.start(afterNoAnswer);
    }
    tellIfChanged(before);
}

void NetworkTime::applyOffset() const
{
    const bool applied = offset && isApplied(*offset);
    // An offset of 1.4 s sets 1400 ms; one of 0.6 s, or none, sets zero, which also clears an
    // earlier correction.
    Clock::setCorrection(applied ? std::chrono::round<std::chrono::milliseconds>(*offset) : 0ms);
}

// Said once for each change, so that a server down for weeks leaves one line in the log.
void NetworkTime::tellIfChanged(const std::string& before)
{
    const std::string line = panelLine();
    if (line == before)
        return;
    qCInfo(lcCountdown, "%s", line.c_str());
    if (onChanged)
        onChanged();
}

std::string NetworkTime::panelLine() const
{
    if (serverName.empty())
        return "计时按本机时钟";
    if (!server)
        return "时间服务器“" + serverName + "”写法有误，计时按本机时钟";
    // Asked before the offset, as both can be set: the failure is then the newer of the two.
    if (failure)
        return failureLine();
    if (!offset)
        return "正在询问时间服务器 " + serverName + "，暂按本机时钟";
    if (!isApplied(*offset))
        return "计时按本机时钟，与时间服务器 " + serverName + " 相差不到 1 秒";
    return "计时按时间服务器 " + serverName + "：" + clockcheck::offsetText(wholeSeconds(*offset));
}

std::optional<std::string>
NetworkTime::clockWarning(std::optional<std::chrono::system_clock::time_point> sharedFileTime) const
{
    if (isMeasured())
        return std::nullopt;
    const std::optional<clockcheck::Doubt> doubt = clockcheck::doubt(std::chrono::system_clock::now(),
                                                                     clockcheck::buildDay(), sharedFileTime);
    if (!doubt)
        return std::nullopt;
    return clockcheck::warning(*doubt, Clock::now());
}

std::string NetworkTime::failureLine() const
{
    const std::string what = "时间服务器 " + serverName + " " + failureWords(*failure);
    if (offset && isApplied(*offset))
        return what + "，仍按上次：" + clockcheck::offsetText(wholeSeconds(*offset));
    return what + "，计时按本机时钟";
}
