#include "TaskLockTable.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QSysInfo>

namespace vcat::ledger::TaskLockTable {

void WriteHolder(data::SqlDatabase &settings, const QString &functionCode, const QString &ztNum,
                 const QString &operatorName)
{
    TransactionScope scope(settings);
    ClearHolder(settings, functionCode, ztNum);
    settings.Execute(QStringLiteral("INSERT INTO sys_tasklock (cFuncId, cZtNum, cOperator, cHost, iPid, cSince) "
                                    "VALUES (?, ?, ?, ?, ?, ?)"),
                     {functionCode, ztNum, operatorName, QSysInfo::machineHostName(),
                      QCoreApplication::applicationPid(),
                      QDateTime::currentDateTime().toString(Qt::ISODate)});
    scope.Commit();
}

void ClearHolder(data::SqlDatabase &settings, const QString &functionCode, const QString &ztNum)
{
    settings.Execute(QStringLiteral("DELETE FROM sys_tasklock WHERE cFuncId = ? AND cZtNum = ?"),
                     {functionCode, ztNum});
}

QString HolderOperator(data::SqlDatabase &settings, const QString &functionCode, const QString &ztNum)
{
    return settings
        .QueryValue(QStringLiteral("SELECT cOperator FROM sys_tasklock WHERE cFuncId = ? AND cZtNum = ?"),
                    {functionCode, ztNum})
        .toString();
}

} // namespace vcat::ledger::TaskLockTable
