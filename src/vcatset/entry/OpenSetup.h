#pragma once

#include "SetupWindows.h"

namespace vcat {

// Opens dsign into rsDsign: empty → the preset dialog (rsDsign stays open), otherwise
// rsDsign is closed and the editor opens. Returns when the window has closed.
void OpenSetup(const WindowOpener &open);

} // namespace vcat
