#pragma once

namespace vcat::app {

// Each command takes argv with its own arguments after argv[0] (the command word removed),
// builds the application object it needs and returns the exit code (ExitCodes.h). Its lines
// on stderr are one line each (ConsoleLines.h).
int RunInit(int argc, char *argv[]);
int RunList(int argc, char *argv[]);
// 0 nothing found, 4 something found (ExitCode::Found).
int RunAudit(int argc, char *argv[]);
// The categories' change history; with --verify 0 whole, 4 not (ExitCode::Found).
int RunHistory(int argc, char *argv[]);
// Categories from another ledger: 0 all in alike, 4 some not, 3 refused (ExitCodes.h).
int RunImport(int argc, char *argv[]);
// Books the vouchers of a CSV file; 4 when any was refused.
int RunBook(int argc, char *argv[]);
// Without a command word: opens the setup (it needs a display).
int RunOpen(int argc, char *argv[]);
// The category listing as a PDF, .xlsx or CSV file; offscreen, no display needed.
int RunPrint(int argc, char *argv[]);
int RunExport(int argc, char *argv[]);

} // namespace vcat::app
