#pragma once

#include "Database.h"
#include "VcatAudit.h"

namespace vcat::audit {

// Voucher numbering per period and category, worked out in the database: the numbers missing
// between 1 and the highest one used, and the numbers that more than one voucher carries (its
// lines have more than one date, or a line number occurs twice). Numbers below 1 are not part
// of the numbering. Ordered by period, then category display order.
QList<NumberingFinding> CheckNumbering(Database &db, const AuditFilter &filter);

} // namespace vcat::audit
