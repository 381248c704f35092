#pragma once

#include "Failure.h"

#include <QObject>

#include <optional>

namespace vcat {

// What the user was shown during the last ShowForm or RefDirect of a clsVcatSet: the last
// failure (error number and description) that one of the component's windows put in a box,
// such as a row save, a delete, the renumbering at close or an output command that failed.
// Refusals (rights, lock, a check of the entry) are not failures. A host that reports how a
// session went (an exit code, a log) asks it after the call has returned:
// qobject_cast<vcat::VcatSetFailures *> on the created object.
class VcatSetFailures {
public:
    virtual ~VcatSetFailures() = default;
    virtual std::optional<Failure> LastFailureShown() const = 0;
};

} // namespace vcat

#define VcatSetFailures_iid "vcatset.VcatSetFailures/1.0"
Q_DECLARE_INTERFACE(vcat::VcatSetFailures, VcatSetFailures_iid)
