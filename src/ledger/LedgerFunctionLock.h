#pragma once

#include "SqlDatabase.h"

#include <QString>

#include <memory>

namespace vcat::ledger {

// A function's run lock, held for as long as the object lives. The engine or the kernel
// gives it back when the holding process dies, so a crashed holder never blocks for good.
class LedgerFunctionLock {
public:
    virtual ~LedgerFunctionLock() = default;
};

// Tries, without waiting, to take the run lock of functionCode in account set ztNum for every
// process on every machine that shares the settings database. nullptr when somebody else
// holds it; DataError when the lock cannot be asked for at all.
std::unique_ptr<LedgerFunctionLock> TryFunctionLock(data::SqlDatabase &settings, const QString &functionCode,
                                              const QString &ztNum);

// Function codes and account-set numbers end up in lock names: letters, digits, underscores.
bool IsLockNamePart(const QString &text);

} // namespace vcat::ledger
