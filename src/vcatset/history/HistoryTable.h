#pragma once

#include "HistoryEntry.h"
#include "HistoryPlace.h"

#include "Database.h"

#include <QDate>
#include <QList>
#include <QString>

#include <optional>

namespace vcat::history {

inline const QString kHistoryTable = QStringLiteral("dsign_history");

// The one statement that makes the table (named as the place gives it); the same on both
// engines, since the entries number themselves and need no generated key.
QString HistoryTableDdl(const QString &table = kHistoryTable);

// The last entry's number and hash; none (number -1) in an empty table.
struct ChainHead {
    qint64 seq = -1;
    QString hash;
    bool whole = true; // the last entry holds what its hash says
};
ChainHead ReadHead(Database &db, const HistoryPlace &place);

void InsertEntry(Database &db, const HistoryPlace &place, const HistoryEntry &entry);

// Which entries a reader wants: an empty sign is every category (a sign matches an entry
// whose category carried it before or after), a null date every day.
struct HistoryFilter {
    QString sign;
    QDate since;
};
// Oldest first, from the place FindHistoryPlace gives. A ledger without the table: the empty list.
QList<HistoryEntry> ReadEntries(Database &db, const HistoryFilter &filter = {});
QList<HistoryEntry> ReadEntries(Database &db, const HistoryPlace &place, const HistoryFilter &filter = {});

} // namespace vcat::history
