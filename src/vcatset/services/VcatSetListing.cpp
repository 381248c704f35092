#include "VcatSetListing.h"

#include "BorrowedState.h"
#include "CategoryStore.h"
#include "LimitType.h"

namespace vcat {

QList<QStringList> VcatSetListing::ListCategories(const LedgerServicePtr &ledger)
{
    BorrowedState state(ledger);
    // The same reads as the editor's load, so the lines show what the grid would.
    CategoryStore::OpenCategorySets();
    QList<QStringList> rows;
    for (const CategoryRow &row : CategoryStore::ReadCategoryRows()) {
        // An untyped (preset) category is unrestricted, as the grid shows it.
        const QString type = row.typeNull ? NoLimitTypeText() : row.typeText;
        rows.append({row.sign, row.name, type, row.codes});
    }
    return rows;
}

} // namespace vcat
