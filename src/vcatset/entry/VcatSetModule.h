#pragma once

#include "AuditService.h"
#include "VcatSetListing.h"
#include "VcatSetOutput.h"
#include "VcatSetPlugin.h"

#include <QObject>

namespace vcat {

// The root object of the VcatSet plugin: it creates clsVcatSet objects for the host.
class VcatSetModule final : public QObject,
                            public VcatSetFactory,
                            public VcatSetListing,
                            public AuditService,
                            public VcatSetOutput {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID VcatSetFactory_iid FILE "VcatSet.json")
    Q_INTERFACES(vcat::VcatSetFactory vcat::VcatListing vcat::VcatAudit vcat::VcatOutput)

public:
    QObject *CreateVcatSet(QObject *parent = nullptr) override;
};

} // namespace vcat
