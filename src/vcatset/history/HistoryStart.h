#pragma once

#include "HistoryEntry.h"
#include "HistoryPlace.h"
#include "HistoryTable.h"

#include "Database.h"

#include <functional>

namespace vcat::history {

// What a ledger holds of its history's start: the table, the mark and the hash in it.
struct StoredStart {
    bool table = false;     // the entries' table is there
    bool markTable = false; // the mark's table is there
    QString mark;           // the hash the chain starts from; empty: no row
    bool checks = false;    // PostgreSQL: the database checks a history gets are there
    int marks = 0;          // rows in the mark's table: one, once the history has started
};
StoredStart ReadStart(Database &db, const HistoryPlace &place);

// The statements that make the history at place: the entries' table and the mark's, with the
// checks of PostgreSQL.
QStringList HistoryDdl(const HistoryPlace &place);
QStringList StartMarkDdl(const HistoryPlace &place);

// The chain's first entry, 起始 (number 0, no category, no previous hash), and the mark that
// holds its hash; in the caller's transaction.
ChainHead WriteStart(Database &db, const HistoryPlace &place, const QString &operatorName, const QString &time);

// The head the next entry builds on, read in the caller's transaction. A ledger of an older
// version gets its history here: the tables and the start entry where it had no table, the
// mark of the chain it has where it had one. A history that lost its table, its start or its
// mark refuses the change (DataError): no new chain is started over a lost one.
// place learns there whether the checks are there.
ChainHead OpenChain(Database &db, HistoryPlace &place, const QString &operatorName,
                    const std::function<QString()> &time);

// The time an entry carries: where the checks are, the server's as they compare it; otherwise
// fallback's (the ledger service's change time).
QString EntryTime(Database &db, const HistoryPlace &place, const std::function<QString()> &fallback);

} // namespace vcat::history
