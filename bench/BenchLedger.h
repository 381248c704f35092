#pragma once

#include "LedgerSession.h"
#include "SqlDatabase.h"

#include <QString>
#include <QStringList>

#include <memory>

namespace vcat::bench {

// A demo ledger on one engine, opened for the demo operator and installed as gLedger, with
// 200 categories of 20 restricted codes each and 1,000,000 vouchers over the first 20 of them.
class BenchLedger {
public:
    static constexpr int Categories = 200;
    static constexpr int CodesPerCategory = 20;
    static constexpr int RenumberedCategories = 20;
    static constexpr int Vouchers = 1000000;

    // url: a SQLite file path or a PostgreSQL url naming a database that does not exist yet.
    explicit BenchLedger(const QString &url);
    ~BenchLedger();
    BenchLedger(const BenchLedger &) = delete;
    BenchLedger &operator=(const BenchLedger &) = delete;

    data::SqlDatabase &Db() { return *m_db; }
    // The signs that vouchers carry, in the stored order; reversed on every other call.
    QStringList SignsInOrder(int round) const;
    // Frees the dead row versions of the last renumbering (PostgreSQL), outside any timing.
    void Settle();

private:
    void Seed();

    std::shared_ptr<data::SqlDatabase> m_db;
    ledger::LedgerSession m_session;
};

} // namespace vcat::bench
