#include "VcatSetListing.h"

#include "BorrowedState.h"
#include "CategoryStore.h"

namespace vcat {

QList<QStringList> VcatSetListing::ListCategories(const LedgerServicePtr &ledger)
{
    BorrowedState state(ledger);
    // The same reads as the editor's load, so the lines show what the grid would.
    CategoryStore::OpenCategorySets();
    QList<QStringList> rows;
    for (const CategoryRow &row : CategoryStore::ReadCategoryRows())
        rows.append({row.sign, row.name, row.typeText, row.codes});
    return rows;
}

} // namespace vcat
