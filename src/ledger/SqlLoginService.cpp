/*
 * Checks an operator's rights and takes or gives back per-function run locks, keeping held locks
 * in a map keyed by function code. Init and the destructor give back every held lock first.
 * TaskAccess dispatches on mode and turns a DataError into a refusal plus a recorded failure.
 * Every refusal leaves its text in m_lastMessage.
 */
#include "SqlLoginService.h"

#include "DisplayText.h"
#include "SettingsQueries.h"
#include "TaskLockTable.h"

namespace vcat::ledger {

SqlLoginService::~SqlLoginService()
{
    // GiveBack erases the entry it clears, so the loop ends once the map is empty.
    while (!m_locks.empty())
        GiveBack(m_locks.begin()->first);
}

void SqlLoginService::Init(std::shared_ptr<data::SqlDatabase> settings, const QString &operatorName,
                           const QString &ztNum, std::shared_ptr<data::SqlDatabase> ledger)
{
    while (!m_locks.empty())
        GiveBack(m_locks.begin()->first);
    // No ledger given means the ledger tables live in the settings database.
    m_ledger = ledger ? std::move(ledger) : settings;
    m_settings = std::move(settings);
    m_operator = operatorName;
    m_ztNum = ztNum;
    m_lastMessage.clear();
}

HostBool SqlLoginService::TaskAccess(QString &functionCode, qint16 mode, qint16)
{
    if (!IsInitialised())
        return Refuse(QStringLiteral("登录服务未初始化: 没有操作员登录。"));
    // A failure left from an earlier call is cleared, so it only ever describes this call.
    m_checkFailure.reset();
    try {
        // Mode 1 checks the right, -1 takes the lock and 0 gives it back.
        switch (mode) {
        case 1:
            return ToHost(HasRight(functionCode));
        case -1:
            return ToHost(TakeLock(functionCode));
        case 0:
            return ToHost(GiveBack(functionCode));
        default:
            return Refuse(QStringLiteral("不支持的访问方式: %1").arg(mode));
        }
    } catch (const DataError &e) {
        m_checkFailure = Failure{e.Number(), e.Description()};
        return Refuse(QStringLiteral("无法检查[%1]功能: %2 %3").arg(functionCode).arg(e.Number()).arg(e.Description()));
    }
}

bool SqlLoginService::HasRight(const QString &functionCode)
{
    if (OperatorHasRight(*m_settings, m_operator, functionCode))
        return true;
    Refuse(QStringLiteral("操作员[%1]没有[%2]功能的权限。")
               .arg(QuoteName(m_operator), FunctionDisplayName(*m_settings, functionCode)));
    return false;
}

bool SqlLoginService::TakeLock(const QString &functionCode)
{
    // Asking again for a lock already held succeeds without a second attempt.
    if (HoldsLock(functionCode))
        return true;
    FunctionLockTry attempt;
    try {
        attempt = TryFunctionLock(*m_ledger, *m_settings, functionCode, m_ztNum, m_operator);
    } catch (const LockNotAllowed &) {
        Refuse(QStringLiteral("当前数据库角色不能修改账套，不能使用[%1]功能。").arg(FunctionDisplayName(*m_settings, functionCode)));
        return false;
    }
    // No lock object means another session holds the function; holder names that session's
    // operator when known.
    if (!attempt.lock) {
        const QString name = FunctionDisplayName(*m_settings, functionCode);
        // The holder may not have written its row yet, or reached the ledger through another
        // settings database: then say so without a name.
        Refuse(attempt.holder.isEmpty()
                   ? QStringLiteral("[%1]功能正在被其他操作员使用，请稍后再试。").arg(name)
                   : QStringLiteral("操作员[%1]正在使用[%2]功能，请稍后再试。").arg(QuoteName(attempt.holder), name));
        return false;
    }
    // The row is kept with the lock so GiveBack clears exactly this holder's row.
    m_locks.emplace(functionCode, HeldLock{std::move(attempt.lock), attempt.row});
    return true;
}

bool SqlLoginService::GiveBack(const QString &functionCode)
{
    const auto it = m_locks.find(functionCode);
    if (it == m_locks.end())
        return false;
    // The row goes while the lock is still ours, so a next holder's row is never removed.
    try {
        // A failure to clear the row is swallowed, so the entry is still dropped and the call
        // still reports success.
        TaskLockTable::ClearHolder(*m_settings, functionCode, m_ztNum, it->second.row);
    } catch (const DataError &) {
    }
    // Erasing destroys the held lock object only after its row has been cleared.
    m_locks.erase(it);
    return true;
}

HostBool SqlLoginService::Refuse(const QString &message)
{
    m_lastMessage = message;
    return HostFalse;
}

} // namespace vcat::ledger
