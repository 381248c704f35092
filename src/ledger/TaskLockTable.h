#pragma once

#include "SqlDatabase.h"

#include <QString>

#include <optional>
#include <utility>
#include <vector>

namespace vcat::ledger {

// The row naming who holds a function's run lock, kept in the settings database so that
// refusal messages on other machines can name the holder. It is written only while the lock is
// held; a holder that died leaves a stale row, which the next holder replaces. On PostgreSQL the
// lock itself is a row of the same table in the ledger database (the same row when the ledger
// is the settings database).
namespace TaskLockTable {

// Which row a holder wrote: a holder removes its own row and never another's.
struct Holder {
    QString operatorName;
    QString host;
    qint64 pid = 0;
    QString since;

    bool operator==(const Holder &) const = default;
};

// Call only while holding the lock (on PostgreSQL: while taking it, its turn held): any row
// there is stale and is replaced.
Holder WriteHolder(data::SqlDatabase &settings, const QString &functionCode, const QString &ztNum,
                   const QString &operatorName);
// Removes the row only when it is still the one own wrote.
void ClearHolder(data::SqlDatabase &settings, const QString &functionCode, const QString &ztNum, const Holder &own);
// The row of the function, if any.
std::optional<Holder> ReadHolder(data::SqlDatabase &settings, const QString &functionCode, const QString &ztNum);
// Every row of the function, with its account-set number.
std::vector<std::pair<QString, Holder>> ReadHolders(data::SqlDatabase &db, const QString &functionCode);
// Empty when no row names a holder.
QString HolderOperator(data::SqlDatabase &settings, const QString &functionCode, const QString &ztNum);

} // namespace TaskLockTable
} // namespace vcat::ledger
