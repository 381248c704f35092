/*
 * Implements VcatImport with one override, ImportCategories, given source and target ledgers and a
 * login service.
 */
#pragma once

#include "VcatImport.h"

namespace vcat {

class ImportService : public VcatImport {
public:
    ImportResult ImportCategories(const LedgerServicePtr &source, const LedgerServicePtr &target,
                                  const LoginServicePtr &login) override;
};

} // namespace vcat
