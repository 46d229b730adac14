#pragma once

#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <cstring>

// The lines the program writes in its own logging category while this lives; Qt's own go on as
// before.
class LogLines {
public:
    LogLines() : previous(qInstallMessageHandler(note)) { current() = this; }
    ~LogLines()
    {
        qInstallMessageHandler(previous);
        current() = nullptr;
    }
    LogLines(const LogLines&) = delete;
    LogLines& operator=(const LogLines&) = delete;

    QStringList lines;

private:
    static LogLines*& current()
    {
        static LogLines* instance = nullptr;
        return instance;
    }

    static void note(QtMsgType type, const QMessageLogContext& context, const QString& message)
    {
        LogLines* self = current();
        if (self && context.category && std::strcmp(context.category, "ombrik.countdown") == 0)
            self->lines << message;
        else if (self && self->previous)
            self->previous(type, context, message);
    }

    QtMessageHandler previous;
};
