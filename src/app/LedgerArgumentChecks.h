#pragma once

#include "LedgerService.h"

#include <QString>

namespace vcat {
class VcatListing;
}

namespace vcat::app {

// Arguments that only the opened ledger can judge. Each gives why the argument names nothing
// there (one Chinese sentence), or empty when it names something.

// period (from 1) is one of the ledger's accounting periods of its year.
QString PeriodProblem(LedgerService &ledger, int period);
// sign is a category of the ledger now.
QString SignProblem(VcatListing &listing, const LedgerServicePtr &ledger, const QString &sign);

} // namespace vcat::app
