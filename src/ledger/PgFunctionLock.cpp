#include "PgFunctionLock.h"

#include <QCryptographicHash>
#include <QSqlQuery>

namespace vcat::ledger {

namespace {

struct HolderSetup {
    QVariant mayWrite; // Null when the table of the rows is missing
    bool marked = false; // the session carries the mark of a lock already
};

// Sets the session up for holding and tells whether its role may write the holder rows. One
// round trip.
HolderSetup PrepareHolder(data::SqlDatabase &session)
{
    // The server checks this session's peer: a holder whose machine vanished without closing
    // the connection loses the lock after about a minute instead of hours.
    const QString sql = QStringLiteral(
        "SELECT set_config('tcp_keepalives_idle', '30', false), set_config('tcp_keepalives_interval', '10', false), "
        "set_config('tcp_keepalives_count', '3', false), CASE WHEN to_regclass('sys_tasklock') IS NULL THEN NULL "
        "ELSE has_table_privilege('sys_tasklock', 'INSERT') AND has_table_privilege('sys_tasklock', 'DELETE') END, "
        "current_setting('application_name') LIKE 'vcatset lock %'");
    HolderSetup setup;
    session.Run(QStringLiteral("TryTake"), sql, {}, [&setup](QSqlQuery &q) {
        if (q.next()) {
            setup.mayWrite = q.value(3);
            setup.marked = q.value(4).toBool();
        }
    });
    return setup;
}

// Another session carries the row's mark, and its role may write the rows: the holder lives.
bool HolderLives(data::SqlDatabase &session, const QString &mark)
{
    return !session
                .QueryValue(QStringLiteral("SELECT 1 FROM pg_stat_activity WHERE application_name = ? "
                                           "AND datname = current_database() AND pid <> pg_backend_pid() "
                                           "AND has_table_privilege(usesysid, 'sys_tasklock', 'INSERT')"),
                            {mark})
                .isNull();
}

} // namespace

QString PgFunctionLock::Mark(const QString &functionCode, const QString &ztNum, const TaskLockTable::Holder &row)
{
    // At most 63 bytes reach the server's application name.
    const QStringList fields{functionCode, ztNum, row.operatorName, row.host, QString::number(row.pid), row.since};
    const QByteArray digest =
        QCryptographicHash::hash(fields.join(QLatin1Char('\n')).toUtf8(), QCryptographicHash::Sha256);
    return QStringLiteral("vcatset lock ") + QString::fromLatin1(digest.toHex().left(40));
}

std::unique_ptr<PgFunctionLock> PgFunctionLock::TryTake(const std::shared_ptr<data::SqlDatabase> &ledger,
                                                        const QString &functionCode, const QString &ztNum,
                                                        const QString &operatorName)
{
    // The ledger's own session carries the mark where it is free to (no transaction open, no
    // other lock's mark): one connection fewer at every start. Otherwise a session of its own.
    std::shared_ptr<data::SqlDatabase> session = ledger;
    HolderSetup setup;
    if (!ledger->InTransaction())
        setup = PrepareHolder(*ledger);
    if (ledger->InTransaction() || setup.marked) {
        session = data::SqlDatabase::Open(ledger->DisplayUrl());
        setup = PrepareHolder(*session);
    }
    // A ledger made by init carries the settings tables too; one that lacks the table of the
    // rows cannot hold a lock.
    if (setup.mayWrite.isNull())
        throw DataError(DataErrorNumber::Other, QStringLiteral("账套数据库中没有 sys_tasklock 表，无法占用功能锁"));
    if (!setup.mayWrite.toBool())
        throw LockNotAllowed(DataErrorNumber::Other, QStringLiteral("数据库角色不能写入 sys_tasklock"));
    TransactionScope scope(*session);
    // Takers take turns; readers of the table are not held up, and a role that may only read
    // cannot take this lock mode.
    session->Execute(QStringLiteral("LOCK TABLE sys_tasklock IN SHARE ROW EXCLUSIVE MODE"));
    for (const auto &[rowZtNum, row] : TaskLockTable::ReadHolders(*session, functionCode)) {
        if (HolderLives(*session, Mark(functionCode, rowZtNum, row)))
            return nullptr;
    }
    // Any row of ours there now is stale: ours replaces it, and this session carries its mark.
    const TaskLockTable::Holder own = TaskLockTable::WriteHolder(*session, functionCode, ztNum, operatorName);
    session->QueryValue(QStringLiteral("SELECT set_config('application_name', ?, false)"),
                        {Mark(functionCode, ztNum, own)});
    scope.Commit();
    return std::unique_ptr<PgFunctionLock>(new PgFunctionLock(std::move(session), functionCode, ztNum, own));
}

PgFunctionLock::PgFunctionLock(std::shared_ptr<data::SqlDatabase> session, QString functionCode, QString ztNum,
                               TaskLockTable::Holder row)
    : m_session(std::move(session)), m_functionCode(std::move(functionCode)), m_ztNum(std::move(ztNum)),
      m_row(std::move(row))
{
}

PgFunctionLock::~PgFunctionLock()
{
    // Ending the session alone would free it too; where the ledger is not the settings
    // database nobody else removes this row.
    try {
        TaskLockTable::ClearHolder(*m_session, m_functionCode, m_ztNum, m_row);
    } catch (const DataError &) {
    }
}

} // namespace vcat::ledger
