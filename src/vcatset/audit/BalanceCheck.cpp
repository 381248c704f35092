/*
 * Finds stored vouchers whose debits and credits differ or that hold malformed amounts, in one SQL
 * statement grouped per voucher over GL_accvouch. Sums are taken in whole cents and come back as
 * text, which CentsText formats without turning them into numbers. The filter's line conditions
 * and parameters are appended to the WHERE clause.
 */
#include "BalanceCheck.h"

#include "VoucherFilter.h"
#include "VoucherNumber.h"

namespace vcat::audit {

namespace {

// A line's amounts are amounts: two decimals (a REAL off its rounding is not) and inside
// numeric(18,2). Only such lines add their cents to the sums, so no sum takes an overflowing
// value.
const char kAmountsOk[] = "(a.md = ROUND(a.md, 2) AND a.mc = ROUND(a.mc, 2) AND ABS(a.md) < 10000000000000000 "
                          "AND ABS(a.mc) < 10000000000000000)";

QString Statement(const QString &lineConditions)
{
    const QString ok = QString::fromLatin1(kAmountsOk);
    // Each passing line is rounded to cents before summing (12.34 becomes 1234); a failing line
    // adds 0, so it cannot push a sum out of range.
    const QString debit = QStringLiteral("SUM(CASE WHEN %1 THEN CAST(ROUND(a.md * 100) AS bigint) ELSE 0 END)").arg(ok);
    const QString credit = QStringLiteral("SUM(CASE WHEN %1 THEN CAST(ROUND(a.mc * 100) AS bigint) ELSE 0 END)").arg(ok);
    // Counts the lines that fail the amount check; HAVING keeps a voucher with any such line or
    // with unequal sums.
    const QString bad = QStringLiteral("SUM(CASE WHEN %1 THEN 0 ELSE 1 END)").arg(ok);
    // The sums are cast to varchar so they reach CentsText as digit strings.
    return QStringLiteral("SELECT a.iperiod, a.csign, a.ino_id, %1 AS bad, CAST(%2 AS varchar(40)) AS debit, "
                          "CAST(%3 AS varchar(40)) AS credit FROM GL_accvouch a WHERE 1 = 1%4 "
                          "GROUP BY a.iperiod, a.csign, a.ino_id HAVING %1 > 0 OR %2 <> %3")
        .arg(bad, debit, credit, lineConditions);
}

// "-101000" cents as "-1010.00", digit by digit: a sum may be past any machine number.
QString CentsText(QString cents)
{
    const bool negative = cents.startsWith(QLatin1Char('-'));
    if (negative)
        cents.remove(0, 1);
    // Padding to at least three digits leaves a whole part: "5" becomes "005", then "0.05";
    // "-101000" becomes "-1010.00".
    while (cents.size() < 3)
        cents.prepend(QLatin1Char('0'));
    cents.insert(cents.size() - 2, QLatin1Char('.'));
    return negative ? QLatin1Char('-') + cents : cents;
}

} // namespace

QList<AuditBreach> CheckBalances(Database &db, const AuditFilter &filter)
{
    const VoucherConditions conditions = LineConditions(filter, QStringLiteral("a"));
    auto rs = db.OpenRecordset(Statement(conditions.sql), dbOpenSnapshot, conditions.params);
    QList<AuditBreach> found;
    for (; !rs->Eof(); rs->MoveNext()) {
        AuditBreach b;
        b.period = rs->Fields(QStringLiteral("iperiod")).Value.toInt();
        b.sign = rs->Fields(QStringLiteral("csign")).Value.toString();
        b.number = VoucherNumber(rs->Fields(QStringLiteral("ino_id")).Value);
        const qint64 bad = rs->Fields(QStringLiteral("bad")).Value.toLongLong();
        // With bad lines, the count is reported instead of the sums, because the sums leave those
        // lines out.
        b.fault = bad > 0 ? QStringLiteral("金额有误：%1 行的金额不是两位小数或超出范围").arg(bad)
                          : QStringLiteral("借贷不平：借方合计 %1，贷方合计 %2")
                                .arg(CentsText(rs->Fields(QStringLiteral("debit")).Value.toString()),
                                     CentsText(rs->Fields(QStringLiteral("credit")).Value.toString()));
        found.append(b);
    }
    rs->Close();
    return found;
}

} // namespace vcat::audit
