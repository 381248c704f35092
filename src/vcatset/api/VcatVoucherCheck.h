#pragma once

#include "LedgerService.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace vcat {

// One line of a voucher about to be stored: its account and amounts.
struct VoucherCheckLine {
    QString code;
    double debit = 0;
    double credit = 0;
};

// A category's restriction as stored: itype as in dsign (Null, 0..4 or any other number), codes
// its restricted accounts.
struct CategoryRule {
    QString sign;
    QString name;
    QVariant itype;
    QStringList codes;
};

// What the check says of one voucher. A refusal names the category, its rule and accounts;
// lines are the indexes (from 0) of the voucher's lines that make it break: the debit or credit
// lines that miss the accounts, the lines on forbidden accounts, or every line when none is on a
// wanted account.
struct VoucherVerdict {
    bool holds = true;
    QString refusal;
    QList<int> lines;
};

// The check of a voucher against its category's restriction, offered by the root objects of
// the plugins VcatSetCore and VcatSet: qobject_cast the plugin instance to this interface. A
// host's voucher entry calls it before it stores a voucher, best inside the transaction that
// stores it, so that the rule read is the one the voucher is stored under. It opens no window
// and writes nothing. Failures of the database are DataError.
class VcatVoucherCheck {
public:
    virtual ~VcatVoucherCheck() = default;

    // The category's rule as the ledger stores it now; a sign without a category gives a rule
    // with a Null itype, which every voucher holds.
    virtual CategoryRule ReadRule(const LedgerServicePtr &ledger, const QString &sign) = 0;
    // Judges a voucher's lines by the rule: the same matching as the audit of stored vouchers.
    virtual VoucherVerdict CheckVoucher(const CategoryRule &rule, const QList<VoucherCheckLine> &lines) = 0;
};

} // namespace vcat

#define VcatVoucherCheck_iid "vcatset.VcatVoucherCheck/1.0"
Q_DECLARE_INTERFACE(vcat::VcatVoucherCheck, VcatVoucherCheck_iid)
