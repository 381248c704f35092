#include "LedgerSchema.h"

#include <QStringList>

namespace vcat::ledger {

namespace {

// Unquoted names: PostgreSQL folds them to lower case, SQLite keeps them as written, and
// both match them in any case.
const QStringList kSettingsTables = {
    QStringLiteral("sys_accountset"), QStringLiteral("sys_operator"), QStringLiteral("sys_right"),
    QStringLiteral("sys_function"), QStringLiteral("sys_tasklock"), QStringLiteral("sys_printset")};
const QStringList kLedgerTables = {
    QStringLiteral("dsign"), QStringLiteral("dsigns"), QStringLiteral("GL_accvouch"),
    QStringLiteral("printex"), QStringLiteral("GL_chart"), QStringLiteral("GL_period"),
    QStringLiteral("GL_accinfo")};

QStringList SettingsDdl()
{
    return {
        // cLedgerUrl empty: the ledger lives in this same database.
        QStringLiteral("CREATE TABLE sys_accountset (cZtNum varchar(10) NOT NULL, iYear smallint NOT NULL, "
                       "cZtName varchar(60) NOT NULL, cUnitName varchar(120) NOT NULL, "
                       "cLedgerUrl varchar(255) NOT NULL DEFAULT '', PRIMARY KEY (cZtNum, iYear))"),
        QStringLiteral("CREATE TABLE sys_operator (cOperator varchar(40) NOT NULL PRIMARY KEY, "
                       "cFullName varchar(60))"),
        QStringLiteral("CREATE TABLE sys_right (cOperator varchar(40) NOT NULL "
                       "REFERENCES sys_operator(cOperator), cFuncId varchar(20) NOT NULL, "
                       "PRIMARY KEY (cOperator, cFuncId))"),
        QStringLiteral("CREATE TABLE sys_function (cFuncId varchar(20) NOT NULL PRIMARY KEY, "
                       "cFuncName varchar(60) NOT NULL)"),
        // Who holds a run lock, for the refusal message. On PostgreSQL the row, while the
        // session that wrote it lives, is the lock itself; on SQLite the lock is on the file.
        QStringLiteral("CREATE TABLE sys_tasklock (cFuncId varchar(20) NOT NULL, cZtNum varchar(10) NOT NULL, "
                       "cOperator varchar(40) NOT NULL, cHost varchar(255), iPid integer, "
                       "cSince varchar(32), PRIMARY KEY (cFuncId, cZtNum))"),
        QStringLiteral("CREATE TABLE sys_printset (cOperator varchar(40) NOT NULL, cKey varchar(40) NOT NULL, "
                       "iItem smallint NOT NULL, cValue varchar(255), PRIMARY KEY (cOperator, cKey, iItem))"),
    };
}

QStringList LedgerDdl(const QString &key)
{
    return {
        QStringLiteral("CREATE TABLE dsign (i_id %1, cSign varchar(10) NOT NULL UNIQUE, "
                       "isignseq integer, ctext varchar(30), itype smallint)").arg(key),
        // Tied to dsign by the sign only, without a constraint: deleting a category keeps them.
        QStringLiteral("CREATE TABLE dsigns (i_id %1, cSign varchar(10) NOT NULL, "
                       "cCode varchar(40) NOT NULL)").arg(key),
        QStringLiteral("CREATE INDEX dsigns_csign ON dsigns (cSign)"),
        QStringLiteral("CREATE TABLE GL_chart (ccode varchar(40) NOT NULL PRIMARY KEY, "
                       "cname varchar(60) NOT NULL, igrade smallint NOT NULL, bleaf smallint NOT NULL)"),
        // No cascade: a category that vouchers carry cannot be deleted (3200).
        QStringLiteral("CREATE TABLE GL_accvouch (i_id %1, iperiod smallint NOT NULL, "
                       "ino_id integer NOT NULL, inid smallint NOT NULL, dbill_date date, "
                       "csign varchar(10) NOT NULL REFERENCES dsign(cSign), isignseq integer, "
                       "cdigest varchar(120), ccode varchar(40) NOT NULL REFERENCES GL_chart(ccode), "
                       "md numeric(18,2) NOT NULL DEFAULT 0, mc numeric(18,2) NOT NULL DEFAULT 0)").arg(key),
        // With the order copy: a renumbering finds the lines whose copy is out of date in the index.
        QStringLiteral("CREATE INDEX GL_accvouch_csign ON GL_accvouch (csign, isignseq)"),
        QStringLiteral("CREATE INDEX GL_accvouch_voucher ON GL_accvouch (iperiod, csign, ino_id)"),
        // A key of its own: the component opens it as a dynaset and finds its row there.
        QStringLiteral("CREATE TABLE printex (i_id %1, cSystemName varchar(10) NOT NULL, "
                       "cTableCode varchar(40) NOT NULL, ititleres smallint NOT NULL DEFAULT 1, "
                       "cResPathHead varchar(255), cResPathtail varchar(255), "
                       "UNIQUE (cSystemName, cTableCode))").arg(key),
        QStringLiteral("CREATE TABLE GL_period (iyear smallint NOT NULL, iperiod smallint NOT NULL, "
                       "dbegin date NOT NULL, dend date NOT NULL, PRIMARY KEY (iyear, iperiod))"),
        QStringLiteral("CREATE TABLE GL_accinfo (cZtNum varchar(10) NOT NULL, iYear smallint NOT NULL, "
                       "cZtName varchar(60) NOT NULL, cUnitName varchar(120) NOT NULL, "
                       "PRIMARY KEY (cZtNum, iYear))"),
    };
}

void Run(data::SqlDatabase &db, const QStringList &statements)
{
    for (const QString &sql : statements)
        db.Execute(sql);
}

bool HasAll(data::SqlDatabase &db, const QStringList &tables)
{
    return db.CountTables(tables) == tables.size();
}

} // namespace

void CreateSettingsSchema(data::SqlDatabase &db)
{
    Run(db, SettingsDdl());
}

void CreateLedgerSchema(data::SqlDatabase &db)
{
    Run(db, LedgerDdl(data::GeneratedKeyColumn(db.engine())));
    // The planner learns that a sign's lines share one order copy, so a renumbering probes the
    // index for lines out of date instead of reading every line of the sign.
    if (db.engine() == data::Engine::Postgres)
        db.Execute(QStringLiteral("CREATE STATISTICS GL_accvouch_sign_order (mcv) ON csign, isignseq FROM GL_accvouch"));
}

bool IsLedger(data::SqlDatabase &db)
{
    return HasAll(db, kLedgerTables);
}

bool IsSettingsDatabase(data::SqlDatabase &db)
{
    return HasAll(db, kSettingsTables);
}

bool HoldsAnyLedgerTable(data::SqlDatabase &db)
{
    return db.CountTables(kSettingsTables + kLedgerTables) > 0;
}

} // namespace vcat::ledger
