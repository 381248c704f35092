#include "LedgerInit.h"

#include "ConnectPrivilege.h"
#include "ConnectionUrl.h"
#include "NewLedgerFile.h"

#include <QFileInfo>

namespace vcat::ledger {

namespace {

// Tables, views and sequences outside PostgreSQL's own schemas.
bool PostgresHoldsTables(data::SqlDatabase &db)
{
    return !db.QueryValue(QStringLiteral(
                              "SELECT 1 FROM pg_class c JOIN pg_namespace n ON n.oid = c.relnamespace "
                              "WHERE n.nspname NOT IN ('pg_catalog', 'information_schema') "
                              "AND n.nspname NOT LIKE 'pg\\_toast%' AND c.relkind IN ('r', 'v', 'm', 'p', 'f', 'S') "
                              "LIMIT 1"))
                .isNull();
}

QStringList Summary(data::SqlDatabase &db)
{
    auto count = [&db](const QString &table) {
        return db.QueryValue(QStringLiteral("SELECT COUNT(*) FROM ") + table).toInt();
    };
    const int vouchers = db.QueryValue(QStringLiteral(
        "SELECT COUNT(*) FROM (SELECT DISTINCT iperiod, csign, ino_id FROM GL_accvouch) v")).toInt();
    const int year = db.QueryValue(QStringLiteral("SELECT MAX(iYear) FROM sys_accountset")).toInt();
    return {
        QStringLiteral("  账套 %1 %2，%3 年度，%4 个会计期间")
            .arg(Demo::ZtNum, Demo::UnitName).arg(year).arg(count(QStringLiteral("GL_period"))),
        QStringLiteral("  会计科目 %1 个").arg(count(QStringLiteral("GL_chart"))),
        QStringLiteral("  凭证类别 %1 个，凭证 %2 张（%3 行分录）")
            .arg(count(QStringLiteral("dsign"))).arg(vouchers).arg(count(QStringLiteral("GL_accvouch"))),
        QStringLiteral("  操作员 %1（有 %2 权限）、%3（无权限）").arg(Demo::Operator, Demo::CategoryFunction, Demo::Guest),
    };
}

} // namespace

InitResult InitDemoLedger(const QString &url, DemoKind kind)
{
    const data::ConnectionUrl where = data::ConnectionUrl::Parse(url);
    InitResult result;
    result.where = where.Display();
    std::shared_ptr<data::SqlDatabase> db;
    if (where.engine == data::Engine::Sqlite) {
        if (!QFileInfo::exists(where.path)) {
            if (!CreateLedgerFile(where.path, kind))
                return result; // another start made it meanwhile
            result.created = true;
            db = data::SqlDatabase::Open(url);
        } else if (SqliteFileIsEmpty(where.path)) {
            db = data::SqlDatabase::OpenOrCreate(url);
        } else {
            return result;
        }
    } else {
        db = data::SqlDatabase::OpenOrCreate(url);
        if (PostgresHoldsTables(*db))
            return result;
    }
    if (!result.created) {
        // A start racing us into the same empty database fails on the first CREATE TABLE and
        // rolls back; it never removes what the other wrote.
        CreateDemoLedger(*db, kind);
        result.created = true;
        // Only ledger roles should reach the database that holds the run locks.
        RestrictConnect(*db);
    }
    result.summary = Summary(*db);
    return result;
}

} // namespace vcat::ledger
