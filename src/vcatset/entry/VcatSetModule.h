#pragma once

#include "VcatSetListing.h"
#include "VcatSetOutput.h"
#include "VcatSetPlugin.h"

#include <QObject>

namespace vcat {

// The root object of the VcatSet plugin: it creates clsVcatSet objects for the host.
class VcatSetModule final : public QObject, public VcatSetFactory, public VcatSetListing, public VcatSetOutput {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID VcatSetFactory_iid FILE "VcatSet.json")
    Q_INTERFACES(vcat::VcatSetFactory vcat::VcatListing vcat::VcatOutput)

public:
    QObject *CreateVcatSet(QObject *parent = nullptr) override;
};

} // namespace vcat
