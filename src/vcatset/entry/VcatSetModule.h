#pragma once

#include "AuditService.h"
#include "PdfListingOutput.h"
#include "VcatSetListing.h"
#include "VcatSetPlugin.h"
#include "VoucherCheckService.h"

#include <QObject>

namespace vcat {

// The root object of the VcatSet plugin: it creates clsVcatSet objects for the host, and offers
// the windowless services too, on the same state as its windows.
class VcatSetModule final : public QObject,
                            public VcatSetFactory,
                            public VcatSetListing,
                            public AuditService,
                            public PdfListingOutput,
                            public VoucherCheckService {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID VcatSetFactory_iid FILE "VcatSet.json")
    Q_INTERFACES(vcat::VcatSetFactory vcat::VcatListing vcat::VcatAudit vcat::VcatOutput vcat::VcatVoucherCheck)

public:
    QObject *CreateVcatSet(QObject *parent = nullptr) override;
};

} // namespace vcat
