#include "LedgerInit.h"

#include "ConnectPrivilege.h"
#include "HistoryPlace.h"
#include "ConnectionUrl.h"
#include "NewLedgerFile.h"
#include "PostgresContent.h"

#include <QFileInfo>

namespace vcat::ledger {

namespace {

// The inits of one PostgreSQL database take turns: "VCAT", "INIT".
constexpr qint32 kInitLockClass = 0x56434154;
constexpr qint32 kInitLockKey = 0x494e4954;

// In db's transaction: waits for any other init of the same database to end, then says whether
// the database is still empty. The wait is bounded by the writing of a demo ledger, not by the
// ten seconds that a row held by an operator gets.
bool TakeTurnOnEmptyDatabase(data::SqlDatabase &db)
{
    db.Execute(QStringLiteral("SET LOCAL lock_timeout = '120s'"));
    db.QueryValue(QStringLiteral("SELECT pg_advisory_xact_lock(CAST(? AS integer), CAST(? AS integer))"),
                  {kInitLockClass, kInitLockKey});
    return !PostgresHoldsUserObjects(db);
}

QString HistorySummary(data::SqlDatabase &db)
{
    if (history::FindHistoryPlace(db).guarded)
        return QStringLiteral("  变更记录 vcat_history.dsign_history 归不能登录的角色 vcat_history 所有：各角色只能读取，"
                              "只有能改凭证类别的角色经数据库的检查才能添加；除超级用户外，属主在内谁也不能修改、删除、清空或删掉它");
    return QStringLiteral("  变更记录 dsign_history 归运行 init 的角色所有（init 不是由超级用户运行，没有交给角色 vcat_history）："
                          "数据库的检查拒绝修改、删除、清空和不合规的添加，但属主能撤掉这些检查；要连属主也改不了，请由超级用户运行 init");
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
    if (where.engine == data::Engine::Postgres) {
        db = data::SqlDatabase::OpenOrCreate(url);
        // Looked at and written in one transaction, after any other init of it has ended, so
        // that a second start finds the first one's ledger and leaves it alone.
        TransactionScope scope(*db);
        if (!TakeTurnOnEmptyDatabase(*db))
            return result;
        CreateDemoLedger(*db, kind);
        RestrictHistory(*db);
        // Only ledger roles should reach the database that holds the run locks.
        RestrictConnect(*db);
        scope.Commit();
        result.created = true;
        result.summary = Summary(*db)
            << HistorySummary(*db)
            << QStringLiteral("  已收回 PUBLIC 对数据库 %1 的 CONNECT 权限（只有属主、超级用户和另行授权的角色可以连接）")
                   .arg(where.databaseName);
        return result;
    }
    if (!QFileInfo::exists(where.path)) {
        if (!CreateLedgerFile(where.path, kind))
            return result; // another start made it meanwhile
        db = data::SqlDatabase::Open(url);
    } else if (SqliteFileIsEmpty(where.path)) {
        db = data::SqlDatabase::OpenOrCreate(url);
        CreateDemoLedger(*db, kind);
    } else {
        return result;
    }
    result.created = true;
    result.summary = Summary(*db);
    return result;
}

} // namespace vcat::ledger
