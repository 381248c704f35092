/*
 * Reports gaps and shared numbers in voucher numbering per period and category, using one windowed
 * SQL statement. Its rows are then folded into one finding per period and sign. Rows come ordered
 * by period, category order and sign, so the rows of one pair are consecutive.
 */
#include "NumberingCheck.h"

#include "VoucherFilter.h"
#include "VoucherNumber.h"

namespace vcat::audit {

namespace {

// n: one row per number used; w: with the number used before it in its period and category
// (0 before the first). A row comes back for a gap before the number or a shared number.
const char kStatement[] =
    "WITH n AS (SELECT a.iperiod, a.csign, a.ino_id, COUNT(DISTINCT a.dbill_date) AS dates, "
    "COUNT(*) - COUNT(DISTINCT a.inid) AS repeats FROM GL_accvouch a WHERE a.ino_id >= 1%1 "
    "GROUP BY a.iperiod, a.csign, a.ino_id), "
    "w AS (SELECT iperiod, csign, ino_id, dates, repeats, "
    "LAG(ino_id, 1, 0) OVER (PARTITION BY iperiod, csign ORDER BY ino_id) AS prev FROM n) "
    "SELECT w.iperiod, w.csign, w.ino_id, w.prev, "
    "CASE WHEN w.dates > 1 OR w.repeats > 0 THEN 1 ELSE 0 END AS shared "
    "FROM w LEFT JOIN dsign d ON d.csign = w.csign "
    "WHERE w.ino_id - w.prev > 1 OR w.dates > 1 OR w.repeats > 0 "
    "ORDER BY w.iperiod, d.isignseq, w.csign, w.ino_id";

} // namespace

QList<NumberingFinding> CheckNumbering(Database &db, const AuditFilter &filter)
{
    const VoucherConditions conditions = LineConditions(filter, QStringLiteral("a"));
    // The filter's conditions follow "ino_id >= 1" inside n, so numbers below 1 neither count nor
    // start gaps.
    auto rs = db.OpenRecordset(QString::fromUtf8(kStatement).arg(conditions.sql), dbOpenSnapshot,
                               conditions.params);
    QList<NumberingFinding> findings;
    for (; !rs->Eof(); rs->MoveNext()) {
        const int period = rs->Fields(QStringLiteral("iperiod")).Value.toInt();
        const QString sign = rs->Fields(QStringLiteral("csign")).Value.toString();
        const qint64 number = VoucherNumber(rs->Fields(QStringLiteral("ino_id")).Value);
        // prev is 0 for a period's first number, so a first number of 4 gives missing 1 to 3.
        const qint64 previous = VoucherNumber(rs->Fields(QStringLiteral("prev")).Value);
        // A new finding starts only when the period or sign changes; this relies on the
        // statement's ORDER BY keeping each pair's rows together.
        if (findings.isEmpty() || findings.last().period != period || findings.last().sign != sign) {
            NumberingFinding f;
            f.period = period;
            f.sign = sign;
            findings.append(f);
        }
        NumberingFinding &f = findings.last();
        // Example: previous 16 and number 20 give missing {17,19}; a row returned only for sharing
        // adds no range.
        if (number - previous > 1)
            f.missing.append({previous + 1, number - 1});
        // One row can add both a gap and a shared number.
        if (rs->Fields(QStringLiteral("shared")).Value.toInt() == 1)
            f.shared.append(number);
    }
    rs->Close();
    return findings;
}

} // namespace vcat::audit
