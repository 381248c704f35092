#pragma once

#include "SqlDatabase.h"

#include <QString>

#include <memory>

namespace vcat::bench {

// A demo ledger on one engine with 20 categories, four of each restriction type, and 1,000,000
// voucher lines (250,000 vouchers of four lines) spread over them and twelve periods. About one
// voucher in a hundred of a restricted category breaks its rule.
class AuditBenchLedger {
public:
    static constexpr int Categories = 20;
    static constexpr int Lines = 1000000;

    // url: a SQLite file path or a PostgreSQL url naming a database that does not exist yet.
    explicit AuditBenchLedger(const QString &url);

    data::SqlDatabase &Db() { return *m_db; }
    // The floor: one hand-written statement that counts the breaking vouchers.
    int CountBreakingByHand();

private:
    void Seed();

    std::shared_ptr<data::SqlDatabase> m_db;
};

} // namespace vcat::bench
