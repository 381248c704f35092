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

} // namespace vcat::app
