#pragma once

#include "LedgerService.h"
#include "VcatContractsExport.h"

#include <functional>

namespace vcat {

// How the component creates a fresh, uninitialised service object when it reads an empty
// gLedger / gLogin / NewZwPub / NewLogin. The host registers its own classes here; without a
// registration the component gets a service whose every operation fails with a clear error.
using LedgerServiceFactory = std::function<LedgerServicePtr()>;
using LoginServiceFactory = std::function<LoginServicePtr()>;

VCATCONTRACTS_EXPORT void SetLedgerServiceFactory(LedgerServiceFactory factory);
VCATCONTRACTS_EXPORT void SetLoginServiceFactory(LoginServiceFactory factory);
VCATCONTRACTS_EXPORT LedgerServicePtr CreateLedgerService();
VCATCONTRACTS_EXPORT LoginServicePtr CreateLoginService();

} // namespace vcat
