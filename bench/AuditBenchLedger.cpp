/*
 * Builds an empty demo ledger and seeds it in one transaction with 20 categories, their restricted
 * codes and 1,000,000 generated voucher lines, then refreshes the engine's statistics. The
 * constructor must run Seed right after creating the ledger, since every later query reads the
 * seeded tables. CountBreakingByHand gives an independent count of breaking vouchers against which
 * other counts can be checked.
 */
#include "AuditBenchLedger.h"

#include "DemoLedger.h"

#include <QDate>

namespace vcat::bench {

namespace {

// Line i (from 1): voucher v = (i - 1) / 4, line k; category v % 20 of type (v % 20) % 5; period
// and number so that every (period, category) numbers 1, 2, ... Each type's lines keep its rule
// except in every 97th voucher.
const char kLines[] =
    "INSERT INTO GL_accvouch (iperiod, ino_id, inid, csign, isignseq, cdigest, ccode, md, mc) "
    "SELECT 1 + (v / 20) % 12, v / 240 + 1, k, 'A' || (v % 20), v % 20 + 1, 'bench', "
    "CASE WHEN k = 1 THEN (CASE WHEN v % 97 = 0 AND (v % 20) % 5 IN (1, 4) THEN '1405' "
    "WHEN (v % 20) % 5 = 1 THEN '100201' WHEN (v % 20) % 5 = 4 THEN '660201' "
    "WHEN (v % 20) % 5 = 0 THEN '1001' ELSE '6602' END) "
    "WHEN k = 2 THEN (CASE WHEN (v % 20) % 5 = 2 AND v % 97 <> 0 THEN '1001' "
    "WHEN (v % 20) % 5 = 3 AND v % 97 = 0 THEN '100202' ELSE '2202' END) "
    "WHEN k = 3 THEN '1405' ELSE '1122' END, "
    "CASE WHEN k % 2 = 1 THEN 100 ELSE 0 END, CASE WHEN k % 2 = 0 THEN 100 ELSE 0 END "
    "FROM (SELECT (i - 1) / 4 AS v, (i - 1) % 4 + 1 AS k FROM %1) x";

// Groups lines by voucher (period, category, number) and flags each: hit when any line's code
// starts with one of the category's codes, dr and cr when such a line has a nonzero debit or
// credit. For example, code 100201 matches restricted code 1002 because substr gives 1002. Type 0
// categories are left out, and types 1 to 4 break on no dr, no cr, a hit and no hit respectively.
const char kFloor[] =
    "SELECT COUNT(*) FROM (SELECT d.itype, "
    "MAX(CASE WHEN s.ccode IS NULL THEN 0 ELSE 1 END) AS hit, "
    "MAX(CASE WHEN s.ccode IS NOT NULL AND a.md <> 0 THEN 1 ELSE 0 END) AS dr, "
    "MAX(CASE WHEN s.ccode IS NOT NULL AND a.mc <> 0 THEN 1 ELSE 0 END) AS cr "
    "FROM GL_accvouch a JOIN dsign d ON d.csign = a.csign "
    "LEFT JOIN dsigns s ON s.csign = a.csign AND substr(a.ccode, 1, length(s.ccode)) = s.ccode "
    "WHERE d.itype IN (1, 2, 3, 4) GROUP BY a.iperiod, a.csign, a.ino_id, d.itype) v "
    "WHERE (itype = 1 AND dr = 0) OR (itype = 2 AND cr = 0) OR (itype = 3 AND hit = 1) OR (itype = 4 AND hit = 0)";

} // namespace

AuditBenchLedger::AuditBenchLedger(const QString &url)
{
    // Seed and every query read this connection, so it must exist before Seed runs.
    m_db = ledger::CreateDemoLedger(url, ledger::DemoKind::Empty);
    Seed();
}

void AuditBenchLedger::Seed()
{
    const bool pg = m_db->engine() == data::Engine::Postgres;
    m_db->BeginTrans();
    // c % 5 gives the twenty categories A0 to A19 four of each type 0 to 4.
    for (int c = 0; c < Categories; ++c) {
        const QString sign = QStringLiteral("A%1").arg(c);
        const int type = c % 5;
        m_db->Execute(QStringLiteral("INSERT INTO dsign (cSign, isignseq, ctext, itype) VALUES (?, ?, ?, ?)"),
                      {sign, c + 1, QStringLiteral("类别%1").arg(c), type});
        // Type 4 categories get 6602 alone; every other type, 0 included, gets 1001 and 1002.
        const QStringList codes = type == 4 ? QStringList{QStringLiteral("6602")}
                                            : QStringList{QStringLiteral("1001"), QStringLiteral("1002")};
        for (const QString &code : codes)
            m_db->Execute(QStringLiteral("INSERT INTO dsigns (cSign, cCode) VALUES (?, ?)"), {sign, code});
    }
    // Both forms leave exactly one placeholder, bound to Lines, and produce a row source named by
    // kLines' %1.
    const QString numbers = pg ? QStringLiteral("generate_series(1, ?) AS g(i)") : QStringLiteral("n");
    const QString with = pg ? QString()
                            : QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?) ");
    m_db->Execute(with + QString::fromUtf8(kLines).arg(numbers), {Lines});
    // Each period's lines are dated the 15th of that month in the current year.
    const int year = QDate::currentDate().year();
    for (int period = 1; period <= 12; ++period)
        m_db->Execute(QStringLiteral("UPDATE GL_accvouch SET dbill_date = ? WHERE iperiod = ?"),
                      {QDate(year, period, 15), period});
    // The commit comes first because VACUUM cannot run inside a transaction on PostgreSQL.
    m_db->CommitTrans();
    m_db->Execute(pg ? QStringLiteral("VACUUM ANALYZE GL_accvouch") : QStringLiteral("ANALYZE"));
}

int AuditBenchLedger::CountBreakingByHand()
{
    // The statement yields a single count, read as an int.
    return m_db->QueryValue(QString::fromUtf8(kFloor)).toInt();
}

} // namespace vcat::bench
