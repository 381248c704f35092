#pragma once

#include "SqlDatabase.h"

namespace vcat::ledger {

// The PostgreSQL run lock is an advisory lock, which any role that can connect may take. So a
// ledger database should let only ledger roles connect.

// True when PUBLIC may connect to db (a PostgreSQL database); false for SQLite.
bool PublicMayConnect(data::SqlDatabase &db);
// Takes CONNECT on db from PUBLIC; its owner and the superusers keep it. PostgreSQL only.
void RestrictConnect(data::SqlDatabase &db);

} // namespace vcat::ledger
