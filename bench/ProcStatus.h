#pragma once
// Memory figures of the running process from /proc/self/status, in KiB.

#include <QFile>

inline long ProcStatusKb(const char *key)
{
    QFile f("/proc/self/status");
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : f.readAll().split('\n'))
        if (line.startsWith(key))
            return line.mid(int(qstrlen(key))).trimmed().split(' ').first().toLong();
    return 0;
}

inline long PeakRssKb() { return ProcStatusKb("VmHWM:"); }
inline long RssKb() { return ProcStatusKb("VmRSS:"); }
