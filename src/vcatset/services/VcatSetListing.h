#pragma once

#include "VcatListing.h"

namespace vcat {

// The plugin root's listing of categories: the component's own reads, behind VcatListing.
class VcatSetListing : public VcatListing {
public:
    QList<QStringList> ListCategories(const LedgerServicePtr &ledger) override;
};

} // namespace vcat
