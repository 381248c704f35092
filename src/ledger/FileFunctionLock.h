#pragma once

#include "LedgerFunctionLock.h"

namespace vcat::ledger {

// An exclusive flock() on a lock file next to the database file. The kernel drops it when the
// holding process ends or is killed; the file itself stays and means nothing by being there.
class FileFunctionLock final : public LedgerFunctionLock {
public:
    static std::unique_ptr<LedgerFunctionLock> TryTake(const QString &databaseFile, const QString &functionCode,
                                                 const QString &ztNum);
    static QString LockFilePath(const QString &databaseFile, const QString &functionCode, const QString &ztNum);
    ~FileFunctionLock() override;

private:
    explicit FileFunctionLock(int fd) : m_fd(fd) {}

    int m_fd;
};

} // namespace vcat::ledger
