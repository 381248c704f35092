#pragma once

#include "Database.h"
#include "VcatAudit.h"

namespace vcat::audit {

// The stored vouchers whose debits and credits differ, or that hold an amount which is not one
// (not two decimals or past numeric(18,2); SQLite keeps whatever it was given). Amounts are
// compared in whole cents, exactly: a SQLite REAL counts only when it is the nearest to a
// two-decimal value. Each comes with its fault set; date and accounts are left to the caller.
QList<AuditBreach> CheckBalances(Database &db, const AuditFilter &filter);

} // namespace vcat::audit
