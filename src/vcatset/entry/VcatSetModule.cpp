#include "VcatSetModule.h"

#include "clsVcatSet.h"

namespace vcat {

// Each call returns a new clsVcatSet, owned by parent when one is given.
QObject *VcatSetModule::CreateVcatSet(QObject *parent) { return new clsVcatSet(parent); }

} // namespace vcat
