#pragma once

namespace vcat::ledger {

// Makes the component create this host's services (empty, as yet uninitialised) whenever it
// needs a fresh one.
void RegisterLedgerServices();

} // namespace vcat::ledger
