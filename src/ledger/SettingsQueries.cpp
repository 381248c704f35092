/*
 * Answers single-value lookups in the settings database, each treating a null result as absent.
 */
#include "SettingsQueries.h"

namespace vcat::ledger {

QString FunctionDisplayName(data::SqlDatabase &settings, const QString &functionCode)
{
    const QVariant name = settings.QueryValue(
        QStringLiteral("SELECT cFuncName FROM sys_function WHERE cFuncId = ?"), {functionCode});
    // A code with no row in sys_function is shown as the code itself.
    return name.isNull() ? functionCode : name.toString();
}

bool OperatorExists(data::SqlDatabase &settings, const QString &operatorName)
{
    // Only existence matters: any matching row makes the value non-null.
    return !settings.QueryValue(QStringLiteral("SELECT 1 FROM sys_operator WHERE cOperator = ?"), {operatorName})
                .isNull();
}

bool OperatorHasRight(data::SqlDatabase &settings, const QString &operatorName, const QString &functionCode)
{
    return !settings
                .QueryValue(QStringLiteral("SELECT 1 FROM sys_right WHERE cOperator = ? AND cFuncId = ?"),
                            {operatorName, functionCode})
                .isNull();
}

} // namespace vcat::ledger
