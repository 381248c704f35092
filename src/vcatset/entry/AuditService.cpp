/*
 * Runs the voucher audits for a caller that passes its own ledger service. The two checks read
 * that ledger's database directly. The line and CSV builders take its fiscal year instead. Only
 * the restriction lines and the restriction CSV wrap their call in BorrowedLedger, because their
 * type texts are read through the shared gLedger.
 */
#include "AuditService.h"

#include "AuditCsv.h"
#include "AuditLines.h"
#include "NumberingCheck.h"
#include "RestrictionCheck.h"
#include "basVcat.h"

namespace vcat {

namespace {

// The type texts come through gLedger's language factor. An audit called while no window is
// open borrows the caller's ledger for the call; an open window's ledger is left in place.
class BorrowedLedger {
public:
    // m_borrowed is fixed at construction and is true only when basVcat held no ledger, so an open
    // window's ledger is never replaced.
    explicit BorrowedLedger(const LedgerServicePtr &ledger) : m_borrowed(!basVcat::HoldsLedger())
    {
        if (m_borrowed)
            basVcat::SetLedger(ledger);
    }
    ~BorrowedLedger()
    {
        // Clears only a ledger this object set, leaving the shared slot empty again as it was
        // found.
        if (m_borrowed)
            basVcat::SetLedger(nullptr);
    }
    BorrowedLedger(const BorrowedLedger &) = delete;
    BorrowedLedger &operator=(const BorrowedLedger &) = delete;

private:
    bool m_borrowed;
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

QStringList AuditService::RestrictionLines(const LedgerServicePtr &ledger, const RestrictionAudit &audit)
{
    // Held until return, including an exit by exception, so the shared ledger is cleared on every
    // path.
    BorrowedLedger borrowed(ledger);
    return audit::RestrictionLines(ledger->FiscalYear(), audit);
}

QStringList AuditService::NumberingLines(const LedgerServicePtr &ledger, const QList<NumberingFinding> &findings)
{
    return audit::NumberingLines(ledger->FiscalYear(), findings);
}

bool AuditService::WriteRestrictionCsv(const LedgerServicePtr &ledger, const RestrictionAudit &audit,
                                       const QString &path, QString &error)
{
    BorrowedLedger borrowed(ledger);
    return audit::WriteWhole(path, audit::RestrictionCsv(ledger->FiscalYear(), audit), error);
}

} // namespace vcat
