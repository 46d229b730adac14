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

    bool notify(QObject* receiver, QEvent* event) override;

private:
    // The standard error report for what escaped a handler: in Chinese, the application title as
    // caption, an error icon; the error's own words, English as a rule, go to the log.
    static void reportError(const char* what) noexcept;
};
