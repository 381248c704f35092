#include "LedgerArgumentChecks.h"

#include "DisplayText.h"
#include "VcatListing.h"

namespace vcat::app {

QString PeriodProblem(LedgerService &ledger, int period)
{
    // The ledger's periods are numbered 0-11 towards the service; a later one has no dates.
    if (period >= 1 && period <= 12 && ledger.PeriodDate(qint16(period - 1), 0).isValid())
        return {};
    return QStringLiteral("--period %1：本账套 %2 年度没有这个会计期间").arg(period).arg(ledger.FiscalYear());
}

QString SignProblem(VcatListing &listing, const LedgerServicePtr &ledger, const QString &sign)
{
    for (const QStringList &row : listing.ListCategories(ledger)) {
        if (!row.isEmpty() && row.first() == sign)
            return {};
    }
    return QStringLiteral("--sign %1：本账套没有这个凭证类别").arg(ledger::QuoteName(sign));
}

} // namespace vcat::app
