#pragma once

#include "Database.h"
#include "LedgerService.h"

#include <memory>

namespace vcat::basVcat {

// State shared by every window of the component while one call of the host is running.

// Reading an empty gLedger / gLogin creates a fresh, uninitialised service and keeps it.
LedgerServicePtr gLedger();
LoginServicePtr gLogin();
// Setting one releases what it held; nullptr just releases.
void SetLedger(LedgerServicePtr ledger);
void SetLogin(LoginServicePtr login);
// Whether a service is held, without creating one.
bool HoldsLedger();
bool HoldsLogin();

// The category recordsets: rsDsign over dsign, rsDsigns over dsigns.
std::unique_ptr<Recordset> &rsDsign();
std::unique_ptr<Recordset> &rsDsigns();

// What the editor's unload gives up: gLedger, rsDsign and rsDsigns.
void ReleaseEditorState() noexcept;
// What the preset dialog's unload gives up: gLedger. gLogin is never released here.
void ReleasePresetState();
// The component's unload: everything, gLogin included.
void ReleaseAll();

} // namespace vcat::basVcat
