#pragma once

#include "Database.h"
#include "VcatAudit.h"

namespace vcat::audit {

// Which stored vouchers break their category's restriction. A voucher is the lines of
// GL_accvouch with one period, sign and number; a line is on a restricted account when its code
// starts with one of the category's restricted codes (the account or one below it). Types 1 and
// 2 want such a line with a debit or credit amount, 4 any such line, 3 none; anything else holds.
// The judging runs in the database as one statement; only the findings come back. The vouchers
// that do not balance (CheckBalances) come with them, each with its fault.
RestrictionAudit CheckRestrictions(Database &db, const AuditFilter &filter);

// The statement of CheckRestrictions with its filter conditions, for the benchmark.
QString RestrictionStatement(const QString &lineConditions);

} // namespace vcat::audit
