#pragma once

#include "LedgerFunctionLock.h"

#include <QString>

#include <sys/types.h>

namespace vcat::ledger {

// A run lock on the SQLite ledger file itself: an exclusive open-file-description lock on one
// byte far past SQLite's own lock bytes, chosen by function and account set. Every name of the
// file (a symbolic or a hard link) reaches the same lock; there is no lock file to remove;
// only an account that may write the ledger can open it for writing and so hold the lock. The
// kernel drops it when the holder ends or is killed.
class FileFunctionLock final : public LedgerFunctionLock {
public:
    // databaseFile empty or ":memory:": a database only this process sees; the lock is then
    // kept in a file of this process's own.
    static std::unique_ptr<LedgerFunctionLock> TryTake(const QString &databaseFile, const QString &functionCode,
                                                       const QString &ztNum);
    // The byte that stands for functionCode in ztNum.
    static off_t LockByte(const QString &functionCode, const QString &ztNum);
    ~FileFunctionLock() override;

private:
    FileFunctionLock(int fd, off_t byte) : m_fd(fd), m_byte(byte) {}

    int m_fd;
    off_t m_byte;
};

} // namespace vcat::ledger
