#pragma once

#include <QApplication>

#include <string>

// The application object: its title (the caption of the program's message boxes), ending the
// program, and the standard error report for whatever escapes a handler. Every entry from Qt's
// event loop into the program passes notify(), the one place that catches what a handler throws,
// so that no exception ever crosses the event loop.
class Application : public QApplication {
public:
    Application(int& argc, char** argv);

    // Everything Qt writes on its own (the editors' menus, the calendar, standard buttons) in
    // Simplified Chinese, and the Chinese locale for the controls.
    static void useChineseTexts();

    // Faces of Windows that settings files and the window name, where they are not installed, drawn
    // with Noto's Chinese faces of the same kind: they have a real bold face and their own Latin
    // letters, and the panel's Chinese takes Chinese forms, not those of another CJK face.
    static void substituteWindowsFaces();

    static void setTitle(const std::string& title);
    static const std::string& title();

    // The message loop ends once the running handler has returned.
    static void terminate();
    static bool isTerminated();

    // The text of the standard error report: a full stop is added after a last character whose
    // code is above that of the full stop.
    static std::string errorReportText(const std::string& message);

    // The standard error report: the message, the application title as caption, an error icon.
    static void reportError(const std::string& message) noexcept;

    bool notify(QObject* receiver, QEvent* event) override;
};
