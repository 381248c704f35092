#pragma once

#include "Database.h"

#include <QString>

namespace vcat::history {

// The schema of the history's own role on PostgreSQL (made by an init run as a superuser):
// the role owns the schema, the table and its checks, and nobody logs in as it.
inline const QString kGuardSchema = QStringLiteral("vcat_history");

// Where a ledger keeps its history: the entries' table and the mark of the chain's start.
struct HistoryPlace {
    bool postgres = false;
    bool guarded = false; // PostgreSQL: in kGuardSchema
    bool checked = false; // PostgreSQL: the checks are there (not on a table an older version made)

    QString Qualified(const QString &name) const { return guarded ? kGuardSchema + QLatin1Char('.') + name : name; }
    QString Table() const { return Qualified(QStringLiteral("dsign_history")); }
    // One row: the hash the chain starts from, written with the history's first entry.
    QString StartMark() const { return Qualified(QStringLiteral("dsign_history_start")); }
};

// Looked up on the ledger, by statements that run on either engine: none of them fails and
// spoils the caller's transaction.
HistoryPlace FindHistoryPlace(Database &db);

// Whether the table name (as place gives it) is there.
bool TableExists(Database &db, const HistoryPlace &place, const QString &table);

} // namespace vcat::history
