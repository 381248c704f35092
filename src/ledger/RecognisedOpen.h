#pragma once

#include "SqlDatabase.h"

#include <QString>

#include <memory>

namespace vcat::ledger {

// Opens url for use once it is recognised, else DataError 3078 "<url> <notWhat>". A SQLite file
// is first looked at without changing anything (read-only and immutable), so a file that is
// refused keeps every byte and every side file: its log is not merged into it, its hot journal
// not rolled back, neither is removed. A PostgreSQL database is read on the same connection.
std::shared_ptr<data::SqlDatabase> OpenRecognised(const QString &url, bool (*recognise)(data::SqlDatabase &),
                                                  const QString &notWhat);

} // namespace vcat::ledger
