#pragma once

#include <QStringList>

namespace vcat::app {

// Each returns the process exit code; failures are one line on stderr.
int RunInit(const QStringList &args);
int RunList(const QStringList &args);
// Builds its own QApplication (it needs a display).
int RunOpen(int argc, char *argv[]);
// The category listing as a PDF, .xlsx or CSV file; offscreen, no display needed.
int RunPrint(int argc, char *argv[]);
int RunExport(int argc, char *argv[]);

} // namespace vcat::app
