/*
 * Forwards the audit calls to the audit routines, using the given ledger's database and fiscal
 * year, and writes the restriction CSV through the output file writer. Calls that produce type
 * texts first install the audited ledger as gLedger through BorrowedLedger. Its destructor
 * restores the ledger held before, or null when none was held.
 */
#include "AuditService.h"

#include "AuditCsv.h"
#include "AuditLines.h"
#include "NumberingCheck.h"
#include "OutputFile.h"
#include "RestrictionCheck.h"
#include "basVcat.h"

namespace vcat {

namespace {

// The type texts come through gLedger's language factor: the audited ledger stands in for the
// call, and whatever an open window held is put back afterwards.
class BorrowedLedger {
public:
    explicit BorrowedLedger(const LedgerServicePtr &ledger)
        : m_held(basVcat::HoldsLedger() ? basVcat::gLedger() : nullptr)
    {
        basVcat::SetLedger(ledger);
    }
    ~BorrowedLedger() { basVcat::SetLedger(m_held); }
    BorrowedLedger(const BorrowedLedger &) = delete;
    BorrowedLedger &operator=(const BorrowedLedger &) = delete;

private:
    LedgerServicePtr m_held;
};

} // namespace

RestrictionAudit AuditService::CheckRestrictions(const LedgerServicePtr &ledger, const AuditFilter &filter)
{
    return audit::CheckRestrictions(*ledger->LedgerDatabase(), filter);
}

QList<NumberingFinding> AuditService::CheckNumbering(const LedgerServicePtr &ledger, const AuditFilter &filter)
{
    return audit::CheckNumbering(*ledger->LedgerDatabase(), filter);
}

QList<QStringList> AuditService::RestrictionRows(const LedgerServicePtr &ledger, const RestrictionAudit &audit)
{
    BorrowedLedger borrowed(ledger);
    return audit::RestrictionRows(ledger->FiscalYear(), audit);
}

QStringList AuditService::NumberingLines(const LedgerServicePtr &ledger, const QList<NumberingFinding> &findings)
{
    return audit::NumberingLines(ledger->FiscalYear(), findings);
}

bool AuditService::WriteRestrictionCsv(const LedgerServicePtr &ledger, const RestrictionAudit &audit,
                                       const QString &path, QString &error)
{
    // The borrowed ledger stays in place while the CSV is built and written, and is given back
    // when the function returns.
    BorrowedLedger borrowed(ledger);
    return WriteOutputFile(path, audit::RestrictionCsv(ledger->FiscalYear(), audit), ledger->DatabaseFiles(), error);
}

} // namespace vcat
