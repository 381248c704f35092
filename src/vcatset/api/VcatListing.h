#pragma once

#include "LedgerService.h"

#include <QList>
#include <QStringList>

namespace vcat {

// Read-only access to a ledger's categories through the plugin, for hosts that print or check
// them without opening a window. The plugin's root object implements it:
// qobject_cast<vcat::VcatListing *>(loader.instance()).
class VcatListing {
public:
    virtual ~VcatListing() = default;

    // Every category of the ledger that the initialised service serves, in the editor's order,
    // as the editor's grid shows it: sign, name, restriction type text, restricted codes.
    // Leaves the component's state as it found it. Failures (DataError) reach the caller.
    virtual QList<QStringList> ListCategories(const LedgerServicePtr &ledger) = 0;
};

} // namespace vcat

#define VcatListing_iid "vcatset.VcatListing/1.0"
Q_DECLARE_INTERFACE(vcat::VcatListing, VcatListing_iid)
