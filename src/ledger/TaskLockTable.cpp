/*
 * Reads and writes the sys_tasklock rows that name who holds a function's run lock in an account
 * set. WriteHolder swaps in a fresh row stamped with operator, host name, process id and a
 * millisecond time, and returns that stamp. ClearHolder later uses the stamp to delete that row
 * only. ReadHolder, ReadHolders and HolderOperator only read the rows.
 */
#include "TaskLockTable.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QSysInfo>

namespace vcat::ledger::TaskLockTable {

Holder WriteHolder(data::SqlDatabase &settings, const QString &functionCode, const QString &ztNum,
                   const QString &operatorName)
{
    // Host, pid and a millisecond time together tell apart two holds of the same operator, even
    // from one process taken one after another.
    const Holder own{operatorName, QSysInfo::machineHostName(), QCoreApplication::applicationPid(),
                     QDateTime::currentDateTime().toString(Qt::ISODateWithMs)};
    // The delete and the insert are committed together, so a reader sees either the old row or the
    // new one.
    TransactionScope scope(settings);
    // Clears a stale row first, which keeps at most one row per function and account set.
    settings.Execute(QStringLiteral("DELETE FROM sys_tasklock WHERE cFuncId = ? AND cZtNum = ?"),
                     {functionCode, ztNum});
    settings.Execute(QStringLiteral("INSERT INTO sys_tasklock (cFuncId, cZtNum, cOperator, cHost, iPid, cSince) "
                                    "VALUES (?, ?, ?, ?, ?, ?)"),
                     {functionCode, ztNum, own.operatorName, own.host, own.pid, own.since});
    scope.Commit();
    return own;
}

void ClearHolder(data::SqlDatabase &settings, const QString &functionCode, const QString &ztNum, const Holder &own)
{
    // Matching every stamped field leaves alone a row that a later holder has since written over
    // this one.
    settings.Execute(QStringLiteral("DELETE FROM sys_tasklock WHERE cFuncId = ? AND cZtNum = ? AND cOperator = ? "
                                    "AND cHost = ? AND iPid = ? AND cSince = ?"),
                     {functionCode, ztNum, own.operatorName, own.host, own.pid, own.since});
}

namespace {

Holder FromRow(Recordset &rs)
{
    return Holder{rs.Fields(QStringLiteral("cOperator")).Value.toString(),
                  rs.Fields(QStringLiteral("cHost")).Value.toString(),
                  rs.Fields(QStringLiteral("iPid")).Value.toLongLong(),
                  rs.Fields(QStringLiteral("cSince")).Value.toString()};
}

} // namespace

std::optional<Holder> ReadHolder(data::SqlDatabase &settings, const QString &functionCode, const QString &ztNum)
{
    auto rs = settings.OpenRecordset(QStringLiteral("SELECT cOperator, cHost, iPid, cSince FROM sys_tasklock "
                                                    "WHERE cFuncId = ? AND cZtNum = ?"),
                                     dbOpenSnapshot, {functionCode, ztNum});
    std::optional<Holder> holder;
    // Only the first row is taken; WriteHolder's delete-then-insert leaves at most one.
    if (!rs->Eof())
        holder = FromRow(*rs);
    rs->Close();
    return holder;
}

std::vector<std::pair<QString, Holder>> ReadHolders(data::SqlDatabase &db, const QString &functionCode)
{
    // Unlike ReadHolder, this reads every account set, from whichever database is passed.
    auto rs = db.OpenRecordset(QStringLiteral("SELECT cZtNum, cOperator, cHost, iPid, cSince FROM sys_tasklock "
                                              "WHERE cFuncId = ?"),
                               dbOpenSnapshot, {functionCode});
    std::vector<std::pair<QString, Holder>> rows;
    for (; !rs->Eof(); rs->MoveNext())
        rows.emplace_back(rs->Fields(QStringLiteral("cZtNum")).Value.toString(), FromRow(*rs));
    rs->Close();
    return rows;
}

QString HolderOperator(data::SqlDatabase &settings, const QString &functionCode, const QString &ztNum)
{
    return settings
        .QueryValue(QStringLiteral("SELECT cOperator FROM sys_tasklock WHERE cFuncId = ? AND cZtNum = ?"),
                    {functionCode, ztNum})
        .toString();
}

} // namespace vcat::ledger::TaskLockTable
