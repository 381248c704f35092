#pragma once

#include "SqlDatabase.h"

#include <QString>

namespace vcat::ledger {

// The row naming who holds a function's run lock, kept in the settings database so that
// refusal messages on other machines can name the holder. It is written only while the lock is
// held; a holder that died leaves a stale row, which the next holder replaces.
namespace TaskLockTable {

void WriteHolder(data::SqlDatabase &settings, const QString &functionCode, const QString &ztNum,
                 const QString &operatorName);
void ClearHolder(data::SqlDatabase &settings, const QString &functionCode, const QString &ztNum);
// Empty when no row names a holder.
QString HolderOperator(data::SqlDatabase &settings, const QString &functionCode, const QString &ztNum);

} // namespace TaskLockTable
} // namespace vcat::ledger
