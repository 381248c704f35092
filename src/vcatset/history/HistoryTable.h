#pragma once

#include "HistoryEntry.h"

#include "Database.h"

#include <QDate>
#include <QList>
#include <QString>

#include <optional>

namespace vcat::history {

inline const QString kHistoryTable = QStringLiteral("dsign_history");

// The one statement that makes the table; the same on both engines, since the entries number
// themselves and need no generated key.
QString HistoryTableDdl();

// The last entry's number and hash, read in the caller's transaction. When the ledger has no
// history table yet (a ledger of an older version) it is made here, in a savepoint of that
// transaction, and nothing else of the ledger is touched.
struct ChainHead {
    qint64 seq = 0;
    QString hash;
};
ChainHead ReadHeadCreatingTable(Database &db, Workspace &workspace);

void InsertEntry(Database &db, const HistoryEntry &entry);

// Which entries a reader wants: an empty sign is every category (a sign matches an entry
// whose category carried it before or after), a null date every day.
struct HistoryFilter {
    QString sign;
    QDate since;
};
// Oldest first. A ledger without the table has no history: that gives the empty list.
QList<HistoryEntry> ReadEntries(Database &db, const HistoryFilter &filter = {});

} // namespace vcat::history
