/*
 * Writes one history entry per category change within the ledger's transaction, and reads
 * categories as stored to give the before and after states. Record opens the chain on its first
 * real change, then links each entry to the head it keeps in memory, so later entries of the same
 * HistoryLog need no new read. The readers build each CategoryState from dsign, with its codes
 * from dsigns, sorted so that the row order does not change the state.
 */
#include "HistoryLog.h"

#include "HistoryStart.h"
#include "RecordFields.h"

#include <QStringList>

namespace vcat::history {

namespace {

QString JoinedCodes(QStringList codes)
{
    // For example, codes B and A both become "A,B" whatever order the rows came in.
    codes.sort();
    return codes.join(QLatin1Char(','));
}

QString CodesOf(Database &db, const QString &sign)
{
    auto rs = db.OpenRecordset(QStringLiteral("select ccode from dsigns where csign=?"), dbOpenSnapshot, {sign});
    QStringList codes;
    for (; !rs->Eof(); rs->MoveNext())
        codes << TextOf(*rs, QStringLiteral("ccode"));
    rs->Close();
    return JoinedCodes(codes);
}

std::optional<CategoryState> StateAt(Database &db, const QString &where, const QVariant &key)
{
    // where is a condition with one placeholder, bound to key.
    auto rs = db.OpenRecordset(QStringLiteral("select csign, ctext, itype, isignseq from dsign where ") + where,
                               dbOpenSnapshot, {key});
    if (rs->Eof())
        return std::nullopt;
    CategoryState state{TextOf(*rs, QStringLiteral("csign")), TextOf(*rs, QStringLiteral("ctext")),
                        NumberOf(*rs, QStringLiteral("itype")), QString(),
                        NumberOf(*rs, QStringLiteral("isignseq"))};
    rs->Close();
    // The codes are read only after the dsign recordset is closed.
    state.codes = CodesOf(db, state.sign);
    return state;
}

} // namespace

HistoryLog::HistoryLog(LedgerService &ledger) : m_ledger(ledger) {}

void HistoryLog::Record(const QString &action, const std::optional<CategoryState> &before,
                        const std::optional<CategoryState> &after)
{
    // An unchanged category, or two absent states, writes nothing. This is also why the sign below
    // never reads an absent before.
    if (before == after)
        return;
    const std::shared_ptr<Database> db = m_ledger.LedgerDatabase();
    // Only at the first entry: this finds the place and opens the chain. That may create the
    // tables or refuse the change with a DataError, and it sets m_place.checked.
    if (!m_head) {
        m_place = FindHistoryPlace(*db);
        m_head = OpenChain(*db, m_place, m_ledger.OperatorName(), [this] { return m_ledger.ChangeTime(); });
    }
    HistoryEntry entry;
    // For example, a head numbered 4 gives entry 5.
    entry.seq = m_head->seq + 1;
    // With the checks in place, this is the server's time, which the trigger compares; otherwise
    // it is the ledger's change time.
    entry.time = EntryTime(*db, m_place, [this] { return m_ledger.ChangeTime(); });
    entry.operatorName = m_ledger.OperatorName();
    entry.action = action;
    // A delete has no after state, so the entry takes the old sign.
    entry.sign = after ? after->sign : before->sign;
    entry.before = before;
    entry.after = after;
    entry.prevHash = m_head->hash;
    // The hash is taken only once prevHash is set, since the previous hash is part of it.
    entry.hash = EntryHash(entry);
    InsertEntry(*db, m_place, entry);
    // The head moves only after the insert returns, so a failed insert leaves it on the last entry
    // written.
    m_head = ChainHead{entry.seq, entry.hash};
}

std::optional<CategoryState> StoredStateOfId(Database &db, qlonglong id)
{
    return StateAt(db, QStringLiteral("i_id=?"), id);
}

std::optional<CategoryState> StoredStateOfSign(Database &db, const QString &sign)
{
    return StateAt(db, QStringLiteral("csign=?"), sign);
}

QList<CategoryState> StoredStateList(Database &db)
{
    // All codes are read in one pass and grouped by sign; a sign without codes gets an empty
    // string from value().
    QHash<QString, QStringList> codes;
    auto codeRows = db.OpenRecordset(QStringLiteral("select csign, ccode from dsigns"), dbOpenSnapshot);
    for (; !codeRows->Eof(); codeRows->MoveNext())
        codes[TextOf(*codeRows, QStringLiteral("csign"))] << TextOf(*codeRows, QStringLiteral("ccode"));
    codeRows->Close();
    QList<CategoryState> states;
    auto rs = db.OpenRecordset(QStringLiteral("select csign, ctext, itype, isignseq from dsign"), dbOpenSnapshot);
    for (; !rs->Eof(); rs->MoveNext()) {
        const QString sign = TextOf(*rs, QStringLiteral("csign"));
        states.append({sign, TextOf(*rs, QStringLiteral("ctext")), NumberOf(*rs, QStringLiteral("itype")),
                       JoinedCodes(codes.value(sign)), NumberOf(*rs, QStringLiteral("isignseq"))});
    }
    rs->Close();
    return states;
}

QHash<QString, CategoryState> StoredStates(Database &db)
{
    QHash<QString, CategoryState> states;
    // If two rows share a sign, the later one replaces the earlier in the hash.
    for (const CategoryState &state : StoredStateList(db))
        states.insert(state.sign, state);
    return states;
}

} // namespace vcat::history
