#pragma once

#include <QList>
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

} // namespace vcat
