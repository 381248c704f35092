#pragma once

#include "LedgerSession.h"
#include "SqlDatabase.h"

#include <QString>
#include <QStringList>

#include <memory>

namespace vcat::bench {

// How big a benchmark ledger is.
struct LedgerShape {
    int categories = 200;
    int codesPerCategory = 20;
    int renumbered = 20;      // the first categories, which carry every voucher line
    int vouchers = 1000000;   // voucher lines, spread evenly over the renumbered categories
};

// A demo ledger on one engine, opened for the demo operator, with the categories, restricted
// codes and voucher lines of its shape. Voucher lines hold their category's position.
class BenchLedger {
public:
    // url: a SQLite file path or a PostgreSQL url naming a database that does not exist yet.
    BenchLedger(const QString &url, const LedgerShape &shape);
    ~BenchLedger();
    BenchLedger(const BenchLedger &) = delete;
    BenchLedger &operator=(const BenchLedger &) = delete;

    const QString &Url() const { return m_url; }
    const LedgerShape &Shape() const { return m_shape; }
    // A connection of its own, for floors and settling; the component uses the session's.
    data::SqlDatabase &Db() { return *m_db; }
    // Installs this ledger's service as gLedger (an editor's close releases it).
    void Install();
    // The renumbered signs in their stored order; a benchmark that renumbers records the new one.
    const QStringList &Order() const { return m_order; }
    void SetOrder(const QStringList &order) { m_order = order; }
    // Frees the dead row versions of the last renumbering, outside any timing.
    void Settle();

    static QString Sign(int i);

private:
    void Seed();

    QString m_url;
    LedgerShape m_shape;
    std::shared_ptr<data::SqlDatabase> m_db;
    ledger::LedgerSession m_session;
    QStringList m_order;
};

} // namespace vcat::bench
