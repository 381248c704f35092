/*
 * Builds a demo ledger inside one database. CreateDemoLedger refuses a database that already holds
 * ledger tables. Inside one transaction it then creates the settings and ledger schemas, starts
 * the ledger history, and writes the settings rows and the ledger basics. Populated adds
 * categories, generated vouchers and the audit findings, in that order: the findings are numbered
 * after the last generated voucher of their period and category. The commit comes only after every
 * write.
 */
#include "DemoLedger.h"

#include "AccountChart.h"
#include "DemoFindings.h"
#include "DemoVouchers.h"
#include "LedgerHistory.h"
#include "LedgerSchema.h"

#include <QDate>

namespace vcat::ledger {

namespace {

void WriteSettings(data::SqlDatabase &db, int year)
{
    // An empty ledger location: the ledger part lives in this same database.
    db.Execute(QStringLiteral("INSERT INTO sys_accountset (cZtNum, iYear, cZtName, cUnitName, cLedgerUrl) "
                              "VALUES (?, ?, ?, ?, ?)"),
               {Demo::ZtNum, year, Demo::ZtName, Demo::UnitName, QString()});
    // One statement text is reused for both operators; only the demo operator is given a right
    // below.
    const QString op = QStringLiteral("INSERT INTO sys_operator (cOperator, cFullName) VALUES (?, ?)");
    db.Execute(op, {Demo::Operator, QStringLiteral("演示操作员")});
    db.Execute(op, {Demo::Guest, QStringLiteral("来宾")});
    db.Execute(QStringLiteral("INSERT INTO sys_right (cOperator, cFuncId) VALUES (?, ?)"),
               {Demo::Operator, Demo::CategoryFunction});
    const QString fn = QStringLiteral("INSERT INTO sys_function (cFuncId, cFuncName) VALUES (?, ?)");
    db.Execute(fn, {Demo::CategoryFunction, QStringLiteral("凭证类别")});
    db.Execute(fn, {QStringLiteral("AS001"), QStringLiteral("会计科目")});
}

void WriteLedgerBasics(data::SqlDatabase &db, int year)
{
    db.Execute(QStringLiteral("INSERT INTO GL_accinfo (cZtNum, iYear, cZtName, cUnitName) VALUES (?, ?, ?, ?)"),
               {Demo::ZtNum, year, Demo::ZtName, Demo::UnitName});
    const QString account = QStringLiteral("INSERT INTO GL_chart (ccode, cname, igrade, bleaf) VALUES (?, ?, ?, ?)");
    for (const ChartAccount &a : StandardChart())
        db.Execute(account, {a.code, a.name, a.grade, a.leaf ? 1 : 0});
    const QString period = QStringLiteral("INSERT INTO GL_period (iyear, iperiod, dbegin, dend) VALUES (?, ?, ?, ?)");
    // Each period runs from the first of its month to the day before the next month's first. For
    // example, February 2024 runs from 2024-02-01 to 2024-02-29.
    for (int month = 1; month <= 12; ++month) {
        const QDate first(year, month, 1);
        db.Execute(period, {year, month, first, first.addMonths(1).addDays(-1)});
    }
    db.Execute(QStringLiteral("INSERT INTO printex (cSystemName, cTableCode, ititleres, cResPathHead, cResPathtail) "
                              "VALUES (?, ?, ?, ?, ?)"),
               {QStringLiteral("GL"), QStringLiteral("GLVcat"), 1, QVariant(), QVariant()});
}

} // namespace

void CreateDemoLedger(data::SqlDatabase &db, DemoKind kind)
{
    // Checked before the transaction opens, so a refused database gets no schema or rows at all.
    if (HoldsAnyLedgerTable(db))
        throw DataError(DataErrorNumber::Other,
                        QStringLiteral("%1 已有账套数据, 不予覆盖").arg(db.DisplayUrl()));
    // The fiscal year is the calendar year on the day of creation, so every demo date moves with
    // it.
    const int year = QDate::currentDate().year();
    TransactionScope scope(db);
    CreateSettingsSchema(db);
    CreateLedgerSchema(db);
    StartLedgerHistory(db);
    WriteSettings(db, year);
    WriteLedgerBasics(db, year);
    if (kind == DemoKind::Populated) {
        WriteDemoCategories(db);
        // Must run before WriteDemoFindings, which numbers its vouchers after these and deletes
        // one of them to leave the gap.
        WriteDemoVouchers(db, year, Demo::VoucherCount);
        WriteDemoFindings(db, year);
    }
    scope.Commit();
}

std::shared_ptr<data::SqlDatabase> CreateDemoLedger(const QString &url, DemoKind kind)
{
    auto db = data::SqlDatabase::OpenOrCreate(url);
    CreateDemoLedger(*db, kind);
    return db;
}

} // namespace vcat::ledger
