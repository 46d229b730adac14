#pragma once

#include <QByteArray>
#include <QFile>

#include <cctype>

// What /proc/self/smaps counts resident of the font files' mappings, in kilobytes; -1 where it
// cannot be read.
inline long residentFontKilobytes()
{
    QFile smaps(QStringLiteral("/proc/self/smaps"));
    if (!smaps.open(QIODevice::ReadOnly))
        return -1;
    long kilobytes = 0;
    bool inFont = false;
    for (const QByteArray& line : smaps.readAll().split('\n')) {
        const QByteArray lower = line.toLower();
        if (!line.isEmpty() && std::isxdigit(static_cast<unsigned char>(line[0])) && line.contains('-'))
            inFont = lower.endsWith(".ttc") || lower.endsWith(".otf") || lower.endsWith(".ttf");
        else if (inFont && line.startsWith("Rss:"))
            kilobytes += line.mid(4).trimmed().split(' ').value(0).toLong();
    }
    return kilobytes;
}
