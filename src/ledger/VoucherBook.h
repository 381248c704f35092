#pragma once

#include "SqlDatabase.h"

#include <QDate>
#include <QList>
#include <QString>

#include <functional>

namespace vcat::ledger {

// One line of a voucher as the ledger books it.
struct VoucherLine {
    QString code;
    QString digest;
    double debit = 0;
    double credit = 0;
};

struct Voucher {
    qint16 period = 0;
    qint32 number = 0;
    QDate date;
    QString sign;
    QList<VoucherLine> lines;
};

// Books a voucher with its category's current display order. The order is read inside the
// voucher's own transaction and held until the commit, so a renumbering running at the same
// time either sees the voucher or has already given it the new order. It begins the
// transaction itself: db must not be inside one.
// afterOrderRead runs once the order is read, before any line is written (for tests that
// need to stop the booking at that point).
void BookVoucher(data::SqlDatabase &db, const Voucher &voucher,
                 const std::function<void()> &afterOrderRead = {});

} // namespace vcat::ledger
