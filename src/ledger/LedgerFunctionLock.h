#pragma once

#include "SqlDatabase.h"
#include "TaskLockTable.h"

#include <QString>

#include <memory>
#include <optional>

namespace vcat::ledger {

// A function's run lock, held for as long as the object lives. The engine or the kernel
// gives it back when the holding process dies, so a crashed holder never blocks for good.
class LedgerFunctionLock {
public:
    virtual ~LedgerFunctionLock() = default;
    // The holder row, when taking the lock wrote it already; otherwise the caller writes it.
    virtual std::optional<TaskLockTable::Holder> Row() const { return std::nullopt; }
};

// The database lets this account or role never hold the lock: it may not write the ledger.
class LockNotAllowed : public DataError {
public:
    using DataError::DataError;
};

// Tries, without waiting, to take the run lock of functionCode in account set ztNum for every
// process on every machine that shares the settings database, for operatorName. nullptr when
// somebody else holds it; LockNotAllowed when this account may never hold it; DataError when
// the lock cannot be asked for at all.
std::unique_ptr<LedgerFunctionLock> TryFunctionLock(data::SqlDatabase &settings, const QString &functionCode,
                                              const QString &ztNum, const QString &operatorName);

// Function codes and account-set numbers end up in lock names: letters, digits, underscores.
bool IsLockNamePart(const QString &text);

} // namespace vcat::ledger
