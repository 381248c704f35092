#pragma once

#include "VcatSetInterface.h"

#include <QObject>

namespace vcat {

// What the VcatSet plugin exports. A host loads it with QPluginLoader, casts the root
// instance to this interface and creates as many clsVcatSet objects as it needs.
class VcatSetFactory {
public:
    virtual ~VcatSetFactory() = default;

    // A new clsVcatSet owned by parent (or by the caller when parent is null). The host
    // reaches it through qobject_cast<_clsVcatSet *> or by member name.
    virtual QObject *CreateVcatSet(QObject *parent = nullptr) = 0;
};

} // namespace vcat

#define VcatSetFactory_iid "vcatset.VcatSetFactory/1.0"
Q_DECLARE_INTERFACE(vcat::VcatSetFactory, VcatSetFactory_iid)
