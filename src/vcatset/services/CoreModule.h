#pragma once

#include "AuditService.h"
#include "HistoryService.h"
#include "ImportService.h"
#include "ListingOutput.h"
#include "VcatSetListing.h"
#include "VoucherCheckService.h"

#include <QObject>

namespace vcat {

// The root object of the VcatSetCore plugin: the component's services without any window,
// on Qt Core and Qt SQL alone (listing, audit, voucher check, change history, import from
// another ledger, export to Excel or CSV).
class VcatSetCoreModule final : public QObject, public VcatSetListing, public AuditService, public ListingOutput,
                                  public HistoryService, public ImportService, public VoucherCheckService {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID VcatListing_iid FILE "VcatSetCore.json")
    Q_INTERFACES(vcat::VcatListing vcat::VcatAudit vcat::VcatOutput vcat::VcatHistory
                     vcat::VcatImport vcat::VcatVoucherCheck)
};

} // namespace vcat
