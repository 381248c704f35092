#pragma once

#include "DemoLedger.h"

#include <QString>

namespace vcat::ledger {

// Writes a demo ledger into a new SQLite file at path without ever touching a file that is
// already there or that another process creates meanwhile: the ledger is written under a
// temporary name in the same folder and then moved into place only if path is still free.
// Gives false, having changed nothing, when path exists (or appeared meanwhile). Only this
// call's own temporary file is ever removed. Throws DataError when the ledger cannot be
// written.
bool CreateLedgerFile(const QString &path, DemoKind kind);

// Whether a SQLite file holds no table at all (a file of zero bytes included); a file with a
// write-ahead log beside it counts as used. Opened
// read-only: the file is not changed, whatever it holds. Throws DataError when it cannot be
// read as a database.
bool SqliteFileIsEmpty(const QString &path);

} // namespace vcat::ledger
