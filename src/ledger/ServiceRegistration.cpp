/*
 * Installs factories that each hand out a new, uninitialised ledger or login service object.
 */
#include "ServiceRegistration.h"

#include "ServiceFactory.h"
#include "SqlLedgerService.h"
#include "SqlLoginService.h"

namespace vcat::ledger {

void RegisterLedgerServices()
{
    SetLedgerServiceFactory([] { return std::make_shared<SqlLedgerService>(); });
    SetLoginServiceFactory([] { return std::make_shared<SqlLoginService>(); });
}

} // namespace vcat::ledger
