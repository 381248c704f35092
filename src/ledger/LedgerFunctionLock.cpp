#include "LedgerFunctionLock.h"

#include "FileFunctionLock.h"
#include "PgFunctionLock.h"

#include <QRegularExpression>

namespace vcat::ledger {

bool IsLockNamePart(const QString &text)
{
    static const QRegularExpression pattern(QStringLiteral("^[A-Za-z0-9_]{1,20}$"));
    return pattern.match(text).hasMatch();
}

std::unique_ptr<LedgerFunctionLock> TryFunctionLock(data::SqlDatabase &settings, const QString &functionCode,
                                              const QString &ztNum)
{
    if (!IsLockNamePart(functionCode) || !IsLockNamePart(ztNum))
        throw DataError(DataErrorNumber::Other,
                        QStringLiteral("功能编码或账套号不合规: %1 / %2").arg(functionCode, ztNum));
    if (settings.engine() == data::Engine::Postgres)
        return PgFunctionLock::TryTake(settings.DisplayUrl(), functionCode, ztNum);
    return FileFunctionLock::TryTake(settings.Connection().databaseName(), functionCode, ztNum);
}

} // namespace vcat::ledger
