/*
 * Opens or creates the start of a ledger's history chain inside the caller's transaction.
 * OpenChain reads what is stored (the entries' table, the mark's table, the mark rows, the
 * checks). It then either creates the history with its start entry, takes over an older version's
 * table by marking that chain's first hash, or refuses with a DataError when part of a former
 * history is gone or doubled. Only once the first stored hash matches the mark does it read the
 * head that the next entry builds on.
 */
#include "HistoryStart.h"

#include "DataError.h"
#include "HistoryChecks.h"
#include "HistoryVerdict.h"
#include "RecordFields.h"

namespace vcat::history {

namespace {

// Gives an empty string for an empty table, and "-" when the first row has a previous hash. "-" is
// no hex hash, so it never matches a mark.
QString FirstHashOf(Database &db, const HistoryPlace &place, bool &isStart)
{
    auto rs = db.OpenRecordset(QStringLiteral("select chash, caction, cprevhash from ") + place.Table()
                                   + QStringLiteral(" order by i_seq limit 1"),
                               dbOpenSnapshot);
    QString hash;
    if (!rs->Eof()) {
        hash = TextOf(*rs, QStringLiteral("chash"));
        isStart = TextOf(*rs, QStringLiteral("caction")) == Action::Start;
        // An older version's chain that lost its first entries has no start to mark.
        if (!TextOf(*rs, QStringLiteral("cprevhash")).isEmpty())
            hash = QStringLiteral("-");
    }
    rs->Close();
    return hash;
}

bool HoldsStartEntry(Database &db, const HistoryPlace &place)
{
    // This counts a start entry wherever it sits, not only as the first row.
    auto rs = db.OpenRecordset(QStringLiteral("select count(*) as n from ") + place.Table()
                                   + QStringLiteral(" where caction=?"),
                               dbOpenSnapshot, {Action::Start});
    const bool found = rs->Fields(QStringLiteral("n")).Value.toLongLong() > 0;
    rs->Close();
    return found;
}

[[noreturn]] void Refuse(const QString &what)
{
    // Always throws, so the change and its entry are not written.
    throw DataError(DataErrorNumber::Other,
                    QStringLiteral("变更记录不完整（%1），不再记入新的变更；请先用 vcatset history --verify 查明").arg(what));
}

} // namespace

QString EntryTime(Database &db, const HistoryPlace &place, const std::function<QString()> &fallback)
{
    // Whether the checks are in place decides this, matching what the trigger compares.
    return place.checked ? ServerTime(db, place) : fallback();
}

StoredStart ReadStart(Database &db, const HistoryPlace &place)
{
    StoredStart start;
    start.table = TableExists(db, place, place.Table());
    start.markTable = TableExists(db, place, place.StartMark());
    start.checks = place.checked;
    if (start.markTable) {
        auto rs = db.OpenRecordset(QStringLiteral("select chash from ") + place.StartMark(), dbOpenSnapshot);
        // Every row is read: mark keeps the last one and marks counts them, so OpenChain can
        // refuse a second mark.
        for (; !rs->Eof(); rs->MoveNext()) {
            start.mark = TextOf(*rs, QStringLiteral("chash"));
            ++start.marks;
        }
        rs->Close();
    }
    return start;
}

QStringList StartMarkDdl(const HistoryPlace &place)
{
    // One row at most: a second mark would let a chain start wherever it names.
    return {QStringLiteral("CREATE TABLE ") + place.StartMark() + QStringLiteral(" (chash varchar(64) NOT NULL PRIMARY KEY)"),
            QStringLiteral("CREATE UNIQUE INDEX dsign_history_start_one ON ") + place.StartMark() + QStringLiteral(" ((1))")};
}

QStringList HistoryDdl(const HistoryPlace &place)
{
    // The tables come before the PostgreSQL triggers, which are created on both of them.
    QStringList statements = QStringList{HistoryTableDdl(place.Table())} + StartMarkDdl(place);
    if (place.postgres)
        statements += PostgresChecks(place);
    return statements;
}

ChainHead WriteStart(Database &db, const HistoryPlace &place, const QString &operatorName, const QString &time)
{
    // The start entry has number 0, no sign, no states and an empty previous hash; its hash covers
    // only time, operator and action.
    HistoryEntry start;
    start.seq = 0;
    start.time = time;
    start.operatorName = operatorName;
    start.action = Action::Start;
    start.hash = EntryHash(start);
    InsertEntry(db, place, start);
    db.Execute(QStringLiteral("insert into ") + place.StartMark() + QStringLiteral(" (chash) values (?)"), {start.hash});
    return {start.seq, start.hash};
}

ChainHead OpenChain(Database &db, HistoryPlace &place, const QString &operatorName,
                    const std::function<QString()> &time)
{
    const StoredStart start = ReadStart(db, place);
    if (start.marks > 1)
        Refuse(ExtraMarkText());
    if (!start.table) {
        // Its mark or its checks left behind: a history was here and is gone.
        if (start.markTable || start.checks)
            Refuse(LostTableText(place.Table()));
        // A ledger of an older version: its history starts here.
        for (const QString &statement : HistoryDdl(place))
            db.Execute(statement);
        // The checks were just made on PostgreSQL, so from here on entry times come from the
        // server; SQLite stays unchecked.
        place.checked = place.postgres;
        return WriteStart(db, place, operatorName, EntryTime(db, place, time));
    }
    bool firstIsStart = false;
    const QString first = FirstHashOf(db, place, firstIsStart);
    if (!start.markTable) {
        // The table an older version made: empty, or the chain that version wrote.
        if (HoldsStartEntry(db, place))
            Refuse(LostMarkText());
        if (first == QStringLiteral("-"))
            Refuse(LostStartText());
        for (const QString &statement : StartMarkDdl(place))
            db.Execute(statement);
        // An empty old table starts with a start entry, like a new history.
        if (first.isEmpty())
            return WriteStart(db, place, operatorName, EntryTime(db, place, time));
        // An older chain begins at number 1 with no start entry; its first hash becomes the mark.
        db.Execute(QStringLiteral("insert into ") + place.StartMark() + QStringLiteral(" (chash) values (?)"), {first});
    } else if (start.mark.isEmpty()) {
        Refuse(LostMarkText());
    } else if (first != start.mark) {
        // An empty table under a mark lost every entry; a different first hash lost the start.
        Refuse(first.isEmpty() ? LostAllText() : LostStartText());
    }
    const ChainHead head = ReadHead(db, place);
    // Built on, an entry that is not what its hash says would pass its fault down the chain.
    if (!head.whole)
        Refuse(QStringLiteral("第 %1 条被改动过").arg(head.seq));
    return head;
}

} // namespace vcat::history
