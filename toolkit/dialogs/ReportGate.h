#pragma once

#include <QObject>

#include <functional>
#include <optional>
#include <string>
#include <utility>

class QWidget;

// The reports of work that fails again and again (a tick every second). While one is open, later
// failures open none, whatever their text: on a screen nobody watches, reports must not pile up.
// Once closed, a report about the same subject comes back only after the work has succeeded
// (clear()): otherwise it would be back at once, burying what the user needs to mend its cause.
// Before `owner` is first on screen a report waits for its first frame, so that it does not stand
// over a black screen.
class ReportGate : public QObject {
public:
    ReportGate(QWidget* owner, std::function<void(const std::string& text)> showReport);

    void report(const std::string& subject, const std::string& text);
    // The subject was reported otherwise: treated as reported here.
    void markReported(const std::string& subject) { reported = subject; }
    // The work succeeded.
    void clear() { reported.reset(); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool isOnScreen() const;

    QWidget* window;
    std::function<void(const std::string&)> show;
    bool open = false;
    std::optional<std::string> reported;
    std::optional<std::pair<std::string, std::string>> waiting; // subject and text
};
