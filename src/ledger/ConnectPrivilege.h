#pragma once

#include "SqlDatabase.h"

namespace vcat::ledger {

// A ledger database is for ledger roles: init takes CONNECT from PUBLIC, and the program warns
// where PUBLIC has it. (The run lock itself needs the right to write sys_tasklock.)

// True when PUBLIC may connect to db (a PostgreSQL database); false for SQLite.
bool PublicMayConnect(data::SqlDatabase &db);
// Takes CONNECT on db from PUBLIC; its owner and the superusers keep it. PostgreSQL only.
void RestrictConnect(data::SqlDatabase &db);

} // namespace vcat::ledger
