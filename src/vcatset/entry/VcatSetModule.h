#pragma once

#include "VcatOutput.h"
#include "VcatSetPlugin.h"

#include <QObject>

namespace vcat {

// The root object of the VcatSet plugin: it creates clsVcatSet objects for the host.
class VcatSetModule final : public QObject, public VcatSetFactory, public VcatOutput {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID VcatSetFactory_iid FILE "VcatSet.json")
    Q_INTERFACES(vcat::VcatSetFactory vcat::VcatOutput)

public:
    QObject *CreateVcatSet(QObject *parent = nullptr) override;
    bool WriteListing(const LedgerServicePtr &ledger, Format format, const QString &path,
                      QStringList &messages) override;
};

} // namespace vcat
