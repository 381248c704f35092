#pragma once

#include "SqlDatabase.h"

namespace vcat::ledger {

// A ledger database is for ledger roles: init takes CONNECT from PUBLIC, and the program warns
// where PUBLIC has it. (The run lock itself needs the right to write sys_tasklock.)

// True when PUBLIC may connect to db (a PostgreSQL database); false for SQLite.
bool PublicMayConnect(data::SqlDatabase &db);
// Takes CONNECT on db from PUBLIC; its owner and the superusers keep it. PostgreSQL only.
void RestrictConnect(data::SqlDatabase &db);
// The change history may be added to and read, never rewritten: PUBLIC (every role let in to
// connect) gets INSERT and SELECT on it, and the owner gives up its own UPDATE, DELETE and
// TRUNCATE. Superusers keep everything; the hash chain shows what they change. PostgreSQL only.
void RestrictHistory(data::SqlDatabase &db);

} // namespace vcat::ledger
