#include "ChainCheck.h"

#include <QHash>

namespace vcat::history {

namespace {

ChainFinding Found(ChainFinding::Kind kind, qint64 seq, const QString &text)
{
    return {kind, seq, text};
}

ChainFinding Changed(const HistoryEntry &e)
{
    return Found(ChainFinding::Kind::Changed, e.seq,
                 QStringLiteral("第 %1 条（%2 %3 %4）被改动过").arg(e.seq).arg(e.time, e.action, e.sign));
}

ChainFinding Inserted(const HistoryEntry &e)
{
    return Found(ChainFinding::Kind::Inserted, e.seq,
                 QStringLiteral("第 %1 条（%2 %3 %4）是后来插入的").arg(e.seq).arg(e.time, e.action, e.sign));
}

ChainFinding Removed(qint64 firstMissing, const HistoryEntry &next)
{
    return Found(ChainFinding::Kind::Removed, firstMissing,
                 QStringLiteral("第 %1 条被删除（在第 %2 条之前）").arg(firstMissing).arg(next.seq));
}

} // namespace

ChainFinding CheckChain(const QList<HistoryEntry> &entries)
{
    QString prevHash;     // what the next entry must carry
    // The next entry's number: a chain of an older version starts at 1, without a start entry.
    qint64 expected = !entries.isEmpty() && entries.first().action == Action::Start ? 0 : 1;
    QHash<QString, qsizetype> seen; // hash -> index, to tell where an insertion started
    for (qsizetype i = 0; i < entries.size(); ++i) {
        const HistoryEntry &e = entries.at(i);
        const bool linked = e.prevHash == prevHash;
        // The next entry passes this one by: it was put in afterwards.
        if (i + 1 < entries.size() && entries.at(i + 1).prevHash == prevHash && entries.at(i + 1).prevHash != e.hash)
            return Inserted(e);
        if (EntryHash(e) != e.hash)
            return Changed(e);
        if (!linked) {
            const auto from = seen.constFind(e.prevHash);
            if (from != seen.constEnd())
                return Inserted(entries.at(*from + 1));
            if (e.seq != expected)
                return Removed(expected, e);
            // Numbered in turn and whole itself. Followed by entries that build on it, it stands
            // where it was written and the one before got a hash of its own; at either end of
            // the chain it was put there.
            if (i > 0 && i + 1 < entries.size())
                return Changed(entries.at(i - 1));
            return Inserted(e);
        }
        seen.insert(e.hash, i);
        prevHash = e.hash;
        expected = e.seq + 1;
    }
    return {};
}

} // namespace vcat::history
