#include "VoucherBook.h"

#include "DataError.h"

namespace vcat::ledger {

namespace {

// The category's order, read so that no renumbering can change it before this transaction
// ends.
//  PostgreSQL: FOR SHARE on the category row. A renumbering updates that row before it
//  updates the category's voucher lines, in one transaction. If it got there first, this read
//  waits for its commit and, under READ COMMITTED, then returns the row as committed: the new
//  order. If this read got there first, the renumbering's update waits for this transaction,
//  and its update of the voucher lines, a statement that starts after that, sees these lines.
//  A renumbering that leaves the category's order as it is takes no lock and needs none.
//  SQLite: the transaction begins IMMEDIATE, so it holds the ledger's single write lock before
//  it reads; a renumbering, itself a write transaction, runs wholly before or wholly after.
QVariant LockedOrder(data::SqlDatabase &db, const QString &sign)
{
    if (db.engine() == data::Engine::Postgres) {
        // A stricter level set for the server would answer the wait with a serialisation
        // failure instead of the new order.
        db.Execute(QStringLiteral("SET TRANSACTION ISOLATION LEVEL READ COMMITTED"));
        return db.QueryValue(QStringLiteral("SELECT isignseq FROM dsign WHERE cSign=? FOR SHARE"), {sign});
    }
    return db.QueryValue(QStringLiteral("SELECT isignseq FROM dsign WHERE cSign=?"), {sign});
}

} // namespace

void BookVoucher(data::SqlDatabase &db, const Voucher &voucher, const std::function<void()> &afterOrderRead)
{
    TransactionScope transaction(db);
    const QVariant order = LockedOrder(db, voucher.sign);
    if (afterOrderRead)
        afterOrderRead();
    qint16 lineNo = 0;
    for (const VoucherLine &line : voucher.lines) {
        db.Execute(QStringLiteral("INSERT INTO GL_accvouch (iperiod, ino_id, inid, dbill_date, csign, isignseq, "
                                  "cdigest, ccode, md, mc) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                   {voucher.period, voucher.number, ++lineNo, voucher.date, voucher.sign, order, line.digest,
                    line.code, line.debit, line.credit});
    }
    transaction.Commit();
}

} // namespace vcat::ledger
