/*
 * Looks up the sign and name stored in dsign under a row's id, so callers see the ledger's
 * category rather than the grid's current cells.
 */
#include "RowCategory.h"

#include "basVcat.h"

namespace vcat {

RowCategory StoredUnder(const QString &idText)
{
    const QString id = idText.trimmed();
    // Blank or whitespace-only ids skip the query.
    if (id.isEmpty())
        return {};
    auto rs = basVcat::gLedger()->LedgerDatabase()->OpenRecordset(
        QStringLiteral("select cSign, ctext from dsign where i_id=?"), dbOpenSnapshot, {id.toLongLong()});
    RowCategory stored;
    if (!rs->Eof()) {
        stored.found = true;
        stored.sign = rs->Fields(QStringLiteral("cSign")).Value.toString();
        stored.name = rs->Fields(QStringLiteral("ctext")).Value.toString();
    }
    rs->Close();
    return stored;
}

} // namespace vcat
