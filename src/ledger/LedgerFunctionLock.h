#pragma once

#include "SqlDatabase.h"
#include "TaskLockTable.h"

#include <QString>

#include <memory>

namespace vcat::ledger {

// A function's run lock, held for as long as the object lives. The engine or the kernel
// gives it back when the holding process dies, so a crashed holder never blocks for good.
class LedgerFunctionLock {
public:
    virtual ~LedgerFunctionLock() = default;
};

// The database lets this account or role never hold the lock: it may not write the ledger.
class LockNotAllowed : public DataError {
public:
    using DataError::DataError;
};

// One try at a run lock: held with the holder row written, or refused.
struct FunctionLockTry {
    std::unique_ptr<LedgerFunctionLock> lock; // nullptr: somebody else holds it
    TaskLockTable::Holder row;                 // held: the row written in settings
    QString holder;                            // refused: the live holder's operator, when known
};

// Tries, without waiting, to take the run lock of functionCode on the ledger database, the one
// whose categories are written, for every process that reaches it, through whichever settings
// database. The holder row goes into settings (account set ztNum). LockNotAllowed when this
// PostgreSQL role may never hold it; DataError when the lock cannot be asked for at all (3027
// for a SQLite ledger this account may only read).
FunctionLockTry TryFunctionLock(data::SqlDatabase &ledger, data::SqlDatabase &settings, const QString &functionCode,
                                const QString &ztNum, const QString &operatorName);

// Function codes and account-set numbers end up in lock names: letters, digits, underscores.
bool IsLockNamePart(const QString &text);

} // namespace vcat::ledger
