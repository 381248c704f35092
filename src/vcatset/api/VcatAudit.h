#pragma once

#include "LedgerService.h"

#include <QDate>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace vcat {

// Which vouchers an audit looks at: an empty sign is every category, period 0 every period.
struct AuditFilter {
    QString sign;
    int period = 0;
};

// One stored voucher (period, sign, number) that breaks its category's restriction, or, with a
// fault, whose debits and credits differ or that holds an amount that is none.
struct AuditBreach {
    int period = 0;
    QString sign;
    qint64 number = 0;    // as wide as the ledger stores it
    QDate date;           // the earliest date among its lines
    QStringList accounts; // the accounts of its lines, in line order, each once
    QString fault;        // empty: the category's rule; else e.g. "借贷不平：借方合计 1010.00，贷方合计 1000.00"
};

// One category as the audit saw it. itype as stored (Null, 0..4 or any other number);
// codes the restricted accounts, empty for a category without any.
struct AuditCategory {
    QString sign;
    QString name;
    QVariant itype;
    QStringList codes;
    bool known = true; // false: vouchers carry the sign but dsign has no such category
    int checked = 0;   // vouchers of the category that the filter let through
    int breaking = 0;
};

struct RestrictionAudit {
    QList<AuditBreach> breaches; // ordered by period, category sign, number; a rule before a fault
    QList<AuditCategory> categories; // display order; unknown signs last
};

// Numbering of one category in one period: numbers missing between 1 and the highest one used,
// as closed ranges, and numbers that more than one voucher carries.
struct NumberingFinding {
    int period = 0;
    QString sign;
    QList<std::pair<qint64, qint64>> missing;
    QList<qint64> shared;
};

// The audit of stored vouchers, offered by the VcatSet plugin's root object: qobject_cast the
// plugin instance to this interface. It reads the ledger only and opens no window. Failures of
// the database are DataError; a file that cannot be written gives false and a reason.
class VcatAudit {
public:
    virtual ~VcatAudit() = default;

    // Which vouchers break their category's restriction, and which do not balance; the checks run
    // in the database.
    virtual RestrictionAudit CheckRestrictions(const LedgerServicePtr &ledger, const AuditFilter &filter) = 0;
    // Voucher numbering per period and category.
    virtual QList<NumberingFinding> CheckNumbering(const LedgerServicePtr &ledger, const AuditFilter &filter) = 0;

    // The findings as the fields of printed lines: one line per breaking voucher (period, sign,
    // number, date, rule, accounts), then one per category ("类别", sign, name, rule,
    // "检查 n", "违反 m").
    virtual QList<QStringList> RestrictionRows(const LedgerServicePtr &ledger, const RestrictionAudit &audit) = 0;
    // One line per period and category with a finding, e.g. "付 2026-03: 缺 17-19, 41".
    virtual QStringList NumberingLines(const LedgerServicePtr &ledger, const QList<NumberingFinding> &findings) = 0;
    // The breaking vouchers as CSV (UTF-8 with a byte-order mark), written as every output file
    // is: never over the ledger's database files (LedgerService::DatabaseFiles), "-" to standard
    // output, a device or FIFO directly, any other file whole or not at all. error: one Chinese
    // sentence naming the file.
    virtual bool WriteRestrictionCsv(const LedgerServicePtr &ledger, const RestrictionAudit &audit,
                                     const QString &path, QString &error) = 0;
};

} // namespace vcat

#define VcatAudit_iid "vcatset.VcatAudit/1.2"
Q_DECLARE_INTERFACE(vcat::VcatAudit, VcatAudit_iid)
