/*
 * Builds the filter's extra conditions on voucher lines, each value added to params in the same
 * order as its placeholder.
 */
#include "VoucherFilter.h"

namespace vcat::audit {

VoucherConditions LineConditions(const AuditFilter &filter, const QString &alias)
{
    VoucherConditions c;
    if (!filter.sign.isEmpty()) {
        c.sql += QStringLiteral(" AND %1.csign = ?").arg(alias);
        c.params << filter.sign;
    }
    // Period 0 adds no condition, as an empty sign does.
    if (filter.period != 0) {
        c.sql += QStringLiteral(" AND %1.iperiod = ?").arg(alias);
        c.params << filter.period;
    }
    return c;
}

} // namespace vcat::audit
