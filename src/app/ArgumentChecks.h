#pragma once

#include <QDate>
#include <QString>

#include <optional>

namespace vcat::app {

// A real calendar date written YYYY-MM-DD, nothing before or after it.
std::optional<QDate> ParseDateArgument(const QString &text);

// Why a ledger URL cannot name a ledger, before anything is opened; empty when it may.
// SQLite: an in-memory database vanishes with the program, and a device, FIFO or folder is
// no ledger file (reading a FIFO would hang). Other faults of the URL are left to the open.
QString LedgerUrlProblem(const QString &url);

// Why FILE may not take an output of the ledger at url, before the ledger is opened: the file
// is the ledger's SQLite file or a side file of it, however named, or a folder, block device
// or socket (OutputTargetProblem). Empty when it may. The databases the ledger names inside
// (its settings' cLedgerUrl, the report database) are checked once it is open.
QString OutputFileProblem(const QString &file, const QString &ledgerUrl);
// Tells problem as the line of bad arguments; false when there is none.
bool RefusedOutputFile(const QString &problem);

} // namespace vcat::app
