#include "LedgerFunctionLock.h"

#include "FileFunctionLock.h"
#include "PgFunctionLock.h"

#include "AsciiText.h"

namespace vcat::ledger {

bool IsLockNamePart(const QString &text)
{
    return ascii::IsWord(text, 1, 20);
}

std::unique_ptr<LedgerFunctionLock> TryFunctionLock(data::SqlDatabase &settings, const QString &functionCode,
                                              const QString &ztNum, const QString &operatorName)
{
    if (!IsLockNamePart(functionCode) || !IsLockNamePart(ztNum))
        throw DataError(DataErrorNumber::Other,
                        QStringLiteral("功能编码或账套号不合规: %1 / %2").arg(functionCode, ztNum));
    if (settings.engine() == data::Engine::Postgres)
        return PgFunctionLock::TryTake(settings.DisplayUrl(), functionCode, ztNum, operatorName);
    return FileFunctionLock::TryTake(settings.Connection().databaseName(), functionCode, ztNum);
}

} // namespace vcat::ledger
