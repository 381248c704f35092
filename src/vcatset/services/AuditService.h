/*
 * Implements the VcatAudit interface for the plugin's root object: restriction and numbering
 * checks against a ledger, their formatting into rows or lines, and writing the restriction
 * findings to a CSV file, each taking the ledger as an argument.
 */
#pragma once

#include "VcatAudit.h"

namespace vcat {

// The audit as the plugin's root object offers it to a host.
class AuditService : public VcatAudit {
public:
    RestrictionAudit CheckRestrictions(const LedgerServicePtr &ledger, const AuditFilter &filter) override;
    QList<NumberingFinding> CheckNumbering(const LedgerServicePtr &ledger, const AuditFilter &filter) override;
    QList<QStringList> RestrictionRows(const LedgerServicePtr &ledger, const RestrictionAudit &audit) override;
    QStringList NumberingLines(const LedgerServicePtr &ledger, const QList<NumberingFinding> &findings) override;
    bool WriteRestrictionCsv(const LedgerServicePtr &ledger, const RestrictionAudit &audit, const QString &path,
                             QString &error) override;
};

} // namespace vcat
