#pragma once

// The process's resident memory, for the soak test and the benchmarks that report memory.

#include <QByteArray>
#include <QFile>

namespace testing {

// Resident memory in KiB, from /proc/self/status; -1 where there is none.
inline long residentKiB()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly | QIODevice::Text))
        return -1;
    // Files in /proc report no size, so the text is read whole rather than line by line.
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toLong();
    }
    return -1;
}

} // namespace testing
