#include "HolderProcess.h"

#include <QDateTime>
#include <QFile>
#include <QSysInfo>

#include <unistd.h>

namespace vcat::ledger {

namespace {

// Seconds since the epoch at which the machine booted ("btime" of /proc/stat).
qint64 BootTime()
{
    QFile stat(QStringLiteral("/proc/stat"));
    if (!stat.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : stat.readAll().split('\n')) {
        if (line.startsWith("btime "))
            return line.mid(6).trimmed().toLongLong();
    }
    return -1;
}

} // namespace

HolderState StateOf(const TaskLockTable::Holder &holder)
{
    if (holder.host != QSysInfo::machineHostName())
        return HolderState::Elsewhere;
    if (holder.pid <= 0)
        return HolderState::Gone;
    QFile stat(QStringLiteral("/proc/%1/stat").arg(holder.pid));
    if (!stat.open(QIODevice::ReadOnly))
        return HolderState::Gone;
    // "pid (name) state ... starttime": the name may hold blanks and parentheses.
    const QByteArray text = stat.readAll();
    const QList<QByteArray> fields = text.mid(text.lastIndexOf(')') + 2).split(' ');
    if (fields.size() < 20 || fields.at(0) == "Z" || fields.at(0) == "X")
        return HolderState::Gone;
    const qint64 ticks = ::sysconf(_SC_CLK_TCK);
    const qint64 boot = BootTime();
    const QDateTime since = QDateTime::fromString(holder.since, Qt::ISODateWithMs);
    if (ticks <= 0 || boot < 0 || !since.isValid())
        return HolderState::Running; // cannot tell: never taken for gone
    const qint64 startMs = boot * 1000 + fields.at(19).toLongLong() * 1000 / ticks;
    // btime is whole seconds: one second of slack.
    return startMs <= since.toMSecsSinceEpoch() + 1000 ? HolderState::Running : HolderState::Gone;
}

} // namespace vcat::ledger
