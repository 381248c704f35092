#pragma once

#include "SqlDatabase.h"

namespace vcat::ledger {

// Whether a PostgreSQL database holds anything a user made: a schema, table, view, sequence,
// type, function, operator, extension, large object, ... (anything past what initdb made, and
// every large object), apart from the temporary schemas of sessions. Such a database is not
// empty, whether or not it has tables.
bool PostgresHoldsUserObjects(data::SqlDatabase &db);

} // namespace vcat::ledger
