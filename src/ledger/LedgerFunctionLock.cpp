#include "LedgerFunctionLock.h"

#include "ConnectionUrl.h"
#include "FileFunctionLock.h"
#include "HolderProcess.h"
#include "PgFunctionLock.h"

#include "AsciiText.h"

namespace vcat::ledger {

namespace {

// The holder named in a refusal: never one known to have ended.
QString LiveHolderName(const std::optional<TaskLockTable::Holder> &row)
{
    return row && StateOf(*row) != HolderState::Gone ? row->operatorName : QString();
}

FunctionLockTry TryPostgres(data::SqlDatabase &ledger, data::SqlDatabase &settings, const QString &functionCode,
                            const QString &ztNum, const QString &operatorName)
{
    FunctionLockTry attempt;
    auto lock = PgFunctionLock::TryTake(ledger.shared_from_this(), functionCode, ztNum, operatorName);
    if (!lock) {
        attempt.holder = LiveHolderName(TaskLockTable::ReadHolder(settings, functionCode, ztNum));
        return attempt;
    }
    // Where the settings database is the ledger's own, the lock's row is the holder row; a
    // new one there would drop the mark. Elsewhere any row is stale: ours replaces it.
    attempt.row = lock->Row();
    if (TaskLockTable::ReadHolder(settings, functionCode, ztNum) != attempt.row)
        attempt.row = TaskLockTable::WriteHolder(settings, functionCode, ztNum, operatorName);
    attempt.lock = std::move(lock);
    return attempt;
}

// The byte lock of the ledger file says who holds it, unless an account that may only read
// has put a shared lock on the byte. Then the row decides: it is claimed inside one write
// transaction (which such an account cannot begin), and its writer counts as holding while a
// write lock is on the byte or, on this machine, while its process runs.
FunctionLockTry TrySqlite(data::SqlDatabase &ledger, data::SqlDatabase &settings, const QString &functionCode,
                          const QString &ztNum, const QString &operatorName)
{
    FunctionLockTry attempt;
    auto lock = FileFunctionLock::Open(data::ConnectionUrl::Parse(ledger.DisplayUrl()).path, functionCode);
    const bool locked = lock->TryLock();
    if (!locked && lock->WriterHolds()) {
        attempt.holder = LiveHolderName(TaskLockTable::ReadHolder(settings, functionCode, ztNum));
        return attempt;
    }
    TransactionScope scope(settings);
    const auto row = TaskLockTable::ReadHolder(settings, functionCode, ztNum);
    if (row && (StateOf(*row) == HolderState::Running || (!locked && lock->WriterHolds()))) {
        attempt.holder = row->operatorName;
        return attempt;
    }
    attempt.row = TaskLockTable::WriteHolder(settings, functionCode, ztNum, operatorName);
    scope.Commit();
    attempt.lock = std::move(lock);
    return attempt;
}

} // namespace

bool IsLockNamePart(const QString &text)
{
    return ascii::IsWord(text, 1, 20);
}

FunctionLockTry TryFunctionLock(data::SqlDatabase &ledger, data::SqlDatabase &settings, const QString &functionCode,
                                const QString &ztNum, const QString &operatorName)
{
    if (!IsLockNamePart(functionCode) || !IsLockNamePart(ztNum))
        throw DataError(DataErrorNumber::Other,
                        QStringLiteral("功能编码或账套号不合规: %1 / %2").arg(functionCode, ztNum));
    if (ledger.engine() == data::Engine::Postgres)
        return TryPostgres(ledger, settings, functionCode, ztNum, operatorName);
    return TrySqlite(ledger, settings, functionCode, ztNum, operatorName);
}

} // namespace vcat::ledger
