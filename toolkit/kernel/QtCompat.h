#pragma once

// What differs between the two Qts the program is built on, said once: Qt 6 on Linux, Qt 5.15 on
// Windows (the last Qt that runs on Windows 7 and 8.1 and on 32-bit Windows).

#include <QtGlobal>

#include <QCoreApplication>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QIconEngine>
#include <QMouseEvent>
#include <QString>
#include <QStringList>

namespace qtcompat {

// A position in a text: int in Qt 5, qsizetype in Qt 6. Qt 5's QString takes its index as int or
// uint, between which a 64-bit qsizetype cannot choose.
using TextIndex = decltype(QString().size());

// Qt 6 made the font database's calls static; Qt 5 asks an instance of it.
inline QStringList fontFamilies()
{
#if QT_VERSION_MAJOR < 6
    return QFontDatabase().families();
#else
    return QFontDatabase::families();
#endif
}

inline bool isPrivateFontFamily(const QString& family)
{
#if QT_VERSION_MAJOR < 6
    return QFontDatabase().isPrivateFamily(family);
#else
    return QFontDatabase::isPrivateFamily(family);
#endif
}

inline bool hasFontFamily(const QString& family)
{
#if QT_VERSION_MAJOR < 6
    return QFontDatabase().hasFamily(family);
#else
    return QFontDatabase::hasFamily(family);
#endif
}

// Display scaling as Qt 6 does it on its own: on, by the screen's own factor unrounded (1.5 at
// 150 %), with pictures drawn at the screen's density. Called before the application is made.
inline void scaleWithTheScreen()
{
#if QT_VERSION_MAJOR < 6
    QCoreApplication::setAttribute(Qt::AA_EnableHighDpiScaling);
    QCoreApplication::setAttribute(Qt::AA_UseHighDpiPixmaps);
    QGuiApplication::setHighDpiScaleFactorRoundingPolicy(Qt::HighDpiScaleFactorRoundingPolicy::PassThrough);
#endif
}

// Where on the screen a mouse event happened: Qt 6 says it in fractions of a pixel.
inline QPoint globalPosition(const QMouseEvent& event)
{
#if QT_VERSION_MAJOR < 6
    return event.globalPos();
#else
    return event.globalPosition().toPoint();
#endif
}

// What a native event filter gives back to the system: long in Qt 5, qintptr in Qt 6.
#if QT_VERSION_MAJOR < 6
using NativeEventResult = long;
#else
using NativeEventResult = qintptr;
#endif

// An icon engine that names its sizes: Qt 6 asks a virtual function for them, Qt 5 its hook.
class SizedIconEngine : public QIconEngine {
public:
    virtual QList<QSize> sizes() const = 0;

#if QT_VERSION_MAJOR < 6
    void virtual_hook(int id, void* data) override
    {
        if (id == AvailableSizesHook)
            static_cast<AvailableSizesArgument*>(data)->sizes = sizes();
        else
            QIconEngine::virtual_hook(id, data);
    }
#else
    QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override
    {
        return sizes();
    }
#endif
};

} // namespace qtcompat
