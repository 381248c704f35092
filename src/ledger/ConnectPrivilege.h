#pragma once

#include "SqlDatabase.h"

namespace vcat::ledger {

// A ledger database is for ledger roles: init takes CONNECT from PUBLIC, and the program warns
// where PUBLIC has it. (The run lock itself needs the right to write sys_tasklock.)

// True when PUBLIC may connect to db (a PostgreSQL database); false for SQLite.
bool PublicMayConnect(data::SqlDatabase &db);
// Takes CONNECT on db from PUBLIC; its owner and the superusers keep it. PostgreSQL only.
void RestrictConnect(data::SqlDatabase &db);
// The change history may be read and added to (through its checks), never rewritten: PUBLIC
// gets SELECT on both its tables and INSERT on the entries'. Where init ran as a superuser the
// tables are the vcat_history role's and nobody else holds any other right on them; otherwise
// the owner gives up its own UPDATE, DELETE and TRUNCATE. PostgreSQL only.
void RestrictHistory(data::SqlDatabase &db);

} // namespace vcat::ledger
