#pragma once

#include "SqlDatabase.h"

namespace vcat::ledger {

// The change history of a new ledger, in the caller's transaction: its tables and its start
// entry, so that a history found empty or without its start later has lost it.
void StartLedgerHistory(data::SqlDatabase &db);

} // namespace vcat::ledger
