#pragma once

#include "LedgerService.h"
#include "ReferenceParams.h"

#include <QList>
#include <QStringList>

namespace vcat {

// The account reference: the caller hands over its services, initialises, then makes the
// three reference calls in order. Prepare takes the parameters, Show runs the dialog,
// Deliver writes the outcome back.
class AccountReference {
public:
    void SetLedgerService(const LedgerServicePtr &ledger) { m_ledger = ledger; }
    // Held for the host; choosing accounts needs no right of its own.
    void SetLoginService(const LoginServicePtr &login) { m_login = login; }
    // Reads the chart of accounts through the ledger service. Failures are the service's.
    void Initialize();

    // Takes the search text; gives the number of accounts in the chart.
    qint16 Prepare(ReferenceParams &params);
    // Shows the dialog modally; 1 when accounts were chosen, 0 when it was cancelled.
    qint16 Show();
    // Sets Isreturn and Viewreturn1; gives the number of accounts chosen.
    qint16 Deliver(ReferenceParams &params);

private:
    LedgerServicePtr m_ledger;
    LoginServicePtr m_login;
    QList<ChartEntry> m_chart;
    QString m_search;
    QStringList m_chosen;
    bool m_returned = false;
};

} // namespace vcat
