#pragma once

#include "HistoryPlace.h"

#include <QStringList>

namespace vcat::history {

// PostgreSQL's checks of the history at place, made with its tables: a trigger that lets in
// only the next entry, of the server's time, written by a role that may change the categories,
// and one that refuses UPDATE, DELETE and TRUNCATE of either table to every role.
QStringList PostgresChecks(const HistoryPlace &place);
// The checks' functions, as ALTER FUNCTION names them.
QStringList PostgresCheckFunctions(const HistoryPlace &place);
// The server's time as the checks compare it (the function made with them).
QString ServerTime(Database &db, const HistoryPlace &place);

} // namespace vcat::history
