#pragma once

#include "SqlDatabase.h"

#include <QString>

namespace vcat::ledger {

// The file of a SQLite database as its connection names it (a path, or a file: address with
// options); empty for PostgreSQL and an in-memory database.
QString SqliteFileOf(const data::SqlDatabase &db);

} // namespace vcat::ledger
