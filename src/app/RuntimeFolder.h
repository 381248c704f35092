#pragma once

namespace vcat::app {

// Qt Gui writes a warning to stderr when XDG_RUNTIME_DIR is unset (a root shell, a cron job, a
// login without a session) and then takes /tmp/runtime-USER itself. Names that folder first,
// made and checked as Qt would (owned by this account, mode 0700), so that nothing but the
// program's own lines reaches the console. Leaves the variable unset when the folder is not fit.
void NameRuntimeFolder();

} // namespace vcat::app
