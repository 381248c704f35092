#pragma once

#include <QStringList>

namespace vcat::app {

// Each returns the process exit code; failures are one line on stderr.
int RunInit(const QStringList &args);
int RunList(const QStringList &args);
// 0 nothing found, 4 findings, 1 failed, 2 bad arguments.
int RunAudit(const QStringList &args);
// Builds its own QApplication (it needs a display).
int RunOpen(int argc, char *argv[]);

} // namespace vcat::app
