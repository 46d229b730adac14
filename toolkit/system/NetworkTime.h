#pragma once

#include "core/time/TimeServer.h"
#include "toolkit/kernel/Worker.h"

#include <QObject>
#include <QTimer>

#include <chrono>
#include <functional>
#include <optional>
#include <string>

// The school's time server, asked beside the window's thread at the start and every few minutes,
// so that a server that does not answer holds up no second of the display. The offset of the
// system clock from the server's last sane answer is what the countdown's clock adds, once it is
// larger than a second; the system clock itself is never set, which needs rights a board does not
// have. An answer that does not come, or is not to be believed, changes nothing: the last offset
// stays, and the server is asked again sooner.
class NetworkTime : public QObject {
public:
    static constexpr std::chrono::minutes betweenAnswers{5};
    static constexpr std::chrono::minutes afterNoAnswer{1};
    static constexpr std::chrono::seconds answerLimit{3};
    // A smaller offset is as much as the display's second and the network's delay can tell.
    static constexpr std::chrono::seconds appliedBeyond{1};

    explicit NetworkTime(QObject* parent);
    ~NetworkTime() override;
    NetworkTime(const NetworkTime&) = delete;
    NetworkTime& operator=(const NetworkTime&) = delete;

    // The server the settings name, as written; empty for none. Another name is asked at once,
    // and what the last one said is dropped.
    void setServer(const std::string& name);
    // Called each second while the countdown ticks: a step of the system clock (the user set it,
    // the time service stepped it) is followed by the next tick as it is, and the offset is
    // measured again.
    void second();
    // Asks now, unless a question is on its way.
    void askNow();

    // Whether the count goes by a server's answer, however small its offset.
    bool isMeasured() const { return offset.has_value(); }
    // Which time the countdown counts by, as the panel and the status page say it.
    std::string panelLine() const;
    // Told when that line changes.
    std::function<void()> onChanged;
    // What the board says of its clock where no answer sets the count right and the clock is
    // wrong for certain (before this program was built, or behind the shared file's time); none
    // otherwise.
    std::optional<std::string> clockWarning(std::optional<std::chrono::system_clock::time_point> sharedFileTime) const;

private:
    void ask();
    void answered(const TimeServer::Answer& answer);
    void applyOffset() const;
    std::string failureLine() const;
    void tellIfChanged(const std::string& before);

    std::string serverName;
    std::optional<TimeServer> server;
    std::optional<std::chrono::microseconds> offset; // of the last answer taken
    std::optional<TimeServer::Answer> failure;       // since that answer
    std::optional<std::chrono::nanoseconds> systemAheadOfSteady;
    QTimer askTimer;
    // Last, so that its question is called off before anything it reports to goes.
    Worker worker;
};
