#pragma once

#include "VcatOutput.h"

namespace vcat {

// The plugin root's listing as a file: the editor's print and export behind VcatOutput.
class VcatSetOutput : public VcatOutput {
public:
    bool WriteListing(const LedgerServicePtr &ledger, Format format, const QString &path,
                      QStringList &messages) override;
};

} // namespace vcat
