#pragma once

#include "SqlDatabase.h"

namespace vcat::ledger {

// The settings part: account sets, operators and their rights, function names, run-lock
// holders, saved print settings.
void CreateSettingsSchema(data::SqlDatabase &db);
// The ledger part: categories (dsign, dsigns), vouchers (GL_accvouch), print templates
// (printex), chart of accounts, fiscal calendar, account-set information. The change history is
// not among them: StartLedgerHistory (LedgerHistory.h) makes it with its first entry.
void CreateLedgerSchema(data::SqlDatabase &db);

// The database holds the ledger tables the component works on.
bool IsLedger(data::SqlDatabase &db);
// The database holds the settings tables (account sets, operators).
bool IsSettingsDatabase(data::SqlDatabase &db);
// Any table of either part is there: such a database is never written over.
bool HoldsAnyLedgerTable(data::SqlDatabase &db);

} // namespace vcat::ledger
