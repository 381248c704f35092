/*
 * Runs the account reference from the grid's accounts cell and joins the chosen codes onto the
 * cell's text, passed back through text.
 */
#include "frmVCAT.h"

#include "AccountReference.h"
#include "EditGrid.h"
#include "basVcat.h"

namespace vcat {

void frmVCAT::grdDisMod_ReferenceClick(QString &text, int row, int col)
{
    ReferenceParams p;
    p.Viewpara1 = QString();
    AccountReference d;
    d.SetLedgerService(basVcat::gLedger());
    d.SetLoginService(basVcat::gLogin());
    d.Initialize();
    d.Prepare(p);
    d.Show();
    d.Deliver(p);
    // If no selection is returned, text keeps whatever the grid passed in.
    if (!p.Returned())
        return;
    // Exactly one comma between the codes already there and the chosen ones.
    QString before = grdDisMod->TextMatrix(row, col).trimmed();
    if (before.isEmpty()) {
        text = p.Viewreturn1;
        return;
    }
    if (!before.endsWith(QLatin1Char(',')))
        before += QLatin1Char(',');
    // For example, "1001" or "1001," with "1002" chosen both give "1001,1002".
    text = before + p.Viewreturn1;
}

} // namespace vcat
