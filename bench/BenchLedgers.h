#pragma once

#include "BenchLedger.h"

#include <QString>

namespace vcat::bench {

// The ledgers of one engine, each built on first use and kept for the whole run.
struct EngineLedgers {
    QString engine;  // "sqlite" or "postgres"
    QString folder;  // SQLite: where the files go; PostgreSQL: the server's url
    BenchLedger &Big();      // 200 categories of 20 codes, 1,000,000 lines over the first 20
    BenchLedger &Wide();     // 1,000 categories of 20 codes, no vouchers
};

// Drops every ledger (before the application goes).
void DropLedgers();

} // namespace vcat::bench
