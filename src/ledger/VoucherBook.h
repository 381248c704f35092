#pragma once

#include "Amount.h"
#include "Database.h"
#include "SqlDatabase.h"
#include "VcatVoucherCheck.h"

#include <QDate>
#include <QHash>
#include <QList>
#include <QSet>
#include <QString>

#include <functional>

namespace vcat::ledger {

// One line of a voucher as the ledger books it.
struct VoucherLine {
    QString code;
    QString digest;
    Amount debit;
    Amount credit;
};

// inid is a smallint: the lines a voucher can have.
constexpr qsizetype kMaxVoucherLines = 32767;

struct Voucher {
    qint16 period = 0;
    qint32 number = 0;
    QDate date;
    QString sign;
    QList<VoucherLine> lines;
};

// Vouchers booked in one transaction of the ledger, each whole or not at all. A voucher is
// refused, with one Chinese sentence, when it has no lines or more than inid holds, debits and
// credits differ (exactly, in cents), its
// category or an account is not in the ledger, its number is already booked in that period and
// category, or it breaks its category's restriction.
// The category (order, type, restricted accounts) is read inside the transaction and held until
// the commit, so a change of it running at the same time either sees the vouchers or has
// already given them its new order and rule:
//  PostgreSQL: FOR SHARE on the category row. A renumbering or a save of the rule updates that
//  row before it touches the category's voucher lines or restricted accounts, in one
//  transaction. If it got there first, this read waits for its commit and, under READ
//  COMMITTED, then returns the row as committed, and the accounts read next are the committed
//  ones. If this read got there first, the change waits for this transaction.
//  SQLite: the transaction begins IMMEDIATE, so it holds the ledger's single write lock before
//  it reads; a change, itself a write transaction, runs wholly before or wholly after.
// Whether a number is free is read and its lines written with every other booking of the
// ledger held off until the commit: on PostgreSQL the bookings take turns on an advisory lock
// of the transaction, taken first (waiting up to 120 s, then DataError 3260); on SQLite the
// write lock does it. A second booking of the number then refuses it as already booked.
// Since the locks last until the commit, what was read of a category or the chart is kept for
// the rest of the transaction. It begins the transaction itself: db must not be inside one.
class VoucherBatch {
public:
    explicit VoucherBatch(data::SqlDatabase &db);

    // Empty when booked, else why not (nothing of the voucher is written then). afterOrderRead
    // runs once the category is read, numberFree once the number was found free; both before
    // any line is written (for tests that need to stop the booking at that point).
    QString Book(const Voucher &voucher, const std::function<void()> &afterOrderRead = {},
                 const std::function<void()> &numberFree = {});
    void Commit();

private:
    struct Category {
        bool known = false;
        QVariant order;
        CategoryRule rule;
    };
    const Category &CategoryOf(const QString &sign);
    QString UnknownAccount(const Voucher &voucher);
    bool NumberBooked(const Voucher &voucher);
    void Insert(const Voucher &voucher, const QVariant &order);

    data::SqlDatabase &m_db;
    TransactionScope m_transaction;
    QHash<QString, Category> m_categories;
    QSet<QString> m_accounts; // found in the chart
};

// Books one voucher in a transaction of its own; empty when booked, else the refusal.
QString BookVoucher(data::SqlDatabase &db, const Voucher &voucher,
                    const std::function<void()> &afterOrderRead = {}, const std::function<void()> &numberFree = {});

} // namespace vcat::ledger
