#pragma once

#include "VcatAudit.h"

#include <QString>
#include <QVariantList>

namespace vcat::audit {

// The filter as extra conditions on the voucher lines of alias, each value bound.
struct VoucherConditions {
    QString sql; // "" or " AND alias.csign = ? AND alias.iperiod = ?"
    QVariantList params;
};
VoucherConditions LineConditions(const AuditFilter &filter, const QString &alias);

} // namespace vcat::audit
