/*
 * Drives one account reference. Initialize loads the chart from the ledger service, Prepare keeps
 * the search text, Show runs the dialog modally and records its outcome, and Deliver writes that
 * outcome into the parameters. The outcome stays in members until the next Initialize or Show.
 */
#include "AccountReference.h"

#include "AccountReferenceDialog.h"

#include <QApplication>

namespace vcat {

void AccountReference::Initialize()
{
    m_chart = m_ledger ? m_ledger->ChartOfAccounts() : QList<ChartEntry>{};
    m_chosen.clear();
    m_returned = false;
}

qint16 AccountReference::Prepare(ReferenceParams &params)
{
    m_search = params.Viewpara1;
    // Charts longer than 32767 entries report 32767, so the count fits the qint16 result.
    return qint16(qMin<qsizetype>(m_chart.size(), 32767));
}

qint16 AccountReference::Show()
{
    AccountReferenceDialog dialog(m_chart, QApplication::activeWindow());
    dialog.SetSearchText(m_search);
    m_returned = dialog.exec() == QDialog::Accepted && !dialog.ChosenCodes().isEmpty();
    m_chosen = m_returned ? dialog.ChosenCodes() : QStringList{};
    return m_returned ? 1 : 0;
}

qint16 AccountReference::Deliver(ReferenceParams &params)
{
    params.Isreturn = m_returned;
    params.Viewreturn1 = m_chosen.join(QLatin1Char(','));
    return qint16(m_chosen.size());
}

} // namespace vcat
