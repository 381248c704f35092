#pragma once

#include "SqlDatabase.h"

#include <QString>

namespace vcat::ledger {

// The row naming who holds a function's run lock, kept in the settings database so that
// refusal messages on other machines can name the holder. It is written only while the lock is
// held; a holder that died leaves a stale row, which the next holder replaces.
namespace TaskLockTable {

// Which row a holder wrote: a holder removes its own row and never another's.
struct Holder {
    QString operatorName;
    QString host;
    qint64 pid = 0;
    QString since;
};

// Call only while holding the lock (on PostgreSQL: while taking it, its turn held): any row
// there is stale and is replaced.
Holder WriteHolder(data::SqlDatabase &settings, const QString &functionCode, const QString &ztNum,
                   const QString &operatorName);
// Removes the row only when it is still the one own wrote.
void ClearHolder(data::SqlDatabase &settings, const QString &functionCode, const QString &ztNum, const Holder &own);
// Empty when no row names a holder.
QString HolderOperator(data::SqlDatabase &settings, const QString &functionCode, const QString &ztNum);

} // namespace TaskLockTable
} // namespace vcat::ledger
