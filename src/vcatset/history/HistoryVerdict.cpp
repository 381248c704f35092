/*
 * Judges whether a ledger's stored change history is intact, checking in a fixed order: the start
 * records from StoredStart, the start entry, the hash chain through CheckChain, then an optionally
 * kept head. The first failing check returns a broken verdict with one Chinese sentence and, where
 * known, the entry number. A whole verdict carries the chain's last entry as its head.
 */
#include "HistoryVerdict.h"

namespace vcat::history {

namespace {

// seq defaults to 0, which the verdict treats as naming no particular entry.
HistoryVerdict Broken(const QString &text, qint64 seq = 0) { return {false, seq, text, {}}; }

QString HeadText(const ChainHead &head) { return QStringLiteral("%1:%2").arg(head.seq).arg(head.hash); }

// The kept head must be an entry of the chain, with the same hash.
std::optional<HistoryVerdict> MissedHead(const QList<HistoryEntry> &entries, const ChainHead &kept, const ChainHead &head)
{
    for (const HistoryEntry &e : entries) {
        if (e.seq != kept.seq)
            continue;
        if (e.hash == kept.hash)
            return std::nullopt;
        return Broken(QStringLiteral("第 %1 条与保存的链头 %2 不同：记录被改写过").arg(e.seq).arg(HeadText(kept)), e.seq);
    }
    // With no entry numbered like the kept head: an empty chain lost everything, so the reported
    // number is 0.
    if (entries.isEmpty())
        return Broken(QStringLiteral("变更记录被截短：保存的链头 %1 不在了，一条记录也没有").arg(HeadText(kept)), 0);
    // A kept number beyond the last entry means the tail was cut and the first missing number is
    // reported, e.g. kept 12 with head 9 gives 10; a number inside the range yet absent counts as
    // rewriting.
    if (kept.seq > head.seq)
        return Broken(QStringLiteral("变更记录被截短：保存的链头 %1 不在了，记录只到第 %2 条").arg(HeadText(kept)).arg(head.seq),
                      head.seq + 1);
    return Broken(QStringLiteral("保存的链头 %1 不在记录里：记录被改写过").arg(HeadText(kept)), kept.seq);
}

} // namespace

QString LostTableText(const QString &table)
{
    return QStringLiteral("变更记录表 %1 不见了，它的起始标记或数据库检查还在：记录已全部丢失").arg(table);
}

QString LostMarkText() { return QStringLiteral("起始记录的标记不见了：无法确认记录从起始起完整"); }

QString ExtraMarkText() { return QStringLiteral("起始记录的标记不止一个：无法确认记录从哪一条起"); }

QString LostStartText() { return QStringLiteral("起始记录（第 0 条）不在了或被换过：前面的记录已丢失"); }

QString LostAllText() { return QStringLiteral("起始记录（第 0 条）和其后的全部记录都不在了"); }

HistoryVerdict JudgeHistory(const StoredStart &start, const QList<HistoryEntry> &entries,
                            const std::optional<ChainHead> &kept)
{
    // The missing table is named by the fixed dsign_history text, not by a place's table name.
    if (!start.table && (start.markTable || start.checks))
        return Broken(LostTableText(QStringLiteral("dsign_history")));
    bool hasStart = false;
    for (const HistoryEntry &e : entries)
        hasStart = hasStart || e.action == Action::Start;
    if (start.marks > 1)
        return Broken(ExtraMarkText());
    if (start.table && (start.markTable || hasStart)) {
        // Begun by this version: the chain must start at the entry the mark names.
        if (start.mark.isEmpty())
            return Broken(LostMarkText());
        if (entries.isEmpty())
            return Broken(LostAllText());
        if (entries.first().hash != start.mark || entries.first().action != Action::Start)
            return Broken(LostStartText());
    }
    const ChainFinding finding = CheckChain(entries);
    if (finding.kind != ChainFinding::Kind::Whole)
        return Broken(finding.text, finding.seq);
    const ChainHead head = entries.isEmpty() ? ChainHead{} : ChainHead{entries.last().seq, entries.last().hash};
    if (kept) {
        if (const auto missed = MissedHead(entries, *kept, head))
            return *missed;
    }
    if (entries.isEmpty())
        return {true, 0, QStringLiteral("还没有变更记录：账套由旧版本建立，第一次变更时开始记录"), head};
    // The start entry is not a change, so it is left out of the count: a start entry plus five
    // changes reports 5.
    const qsizetype changes = entries.size() - (hasStart ? 1 : 0);
    return {true, 0, QStringLiteral("变更记录完整，共 %1 条，链头 %2").arg(changes).arg(HeadText(head)), head};
}

} // namespace vcat::history
