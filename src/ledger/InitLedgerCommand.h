#pragma once

#include <QStringList>
#include <QTextStream>

namespace vcat::ledger {

// vcatset init --ledger URL [--demo empty|populated]: writes a new demo ledger at URL.
// Gives the exit code: 0 done, 1 refused or failed (one line on err), 2 bad arguments.
int RunInitLedger(const QStringList &args, QTextStream &out, QTextStream &err);

} // namespace vcat::ledger
