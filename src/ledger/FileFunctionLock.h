#pragma once

#include "LedgerFunctionLock.h"

#include <QString>

#include <sys/types.h>

namespace vcat::ledger {

// A run lock on the SQLite ledger file itself: an exclusive open-file-description lock on one
// byte far past SQLite's own lock bytes, chosen by function. Every name of the file (a symbolic
// or a hard link) reaches the same lock; there is no lock file to remove; only an account that
// may write the ledger can open it for writing and so hold the lock. The kernel drops it when
// the holder ends or is killed. An account that may only read can still put a shared lock on
// the byte; that lock is no holder, and WriterHolds() tells the two apart.
class FileFunctionLock final : public LedgerFunctionLock {
public:
    // Opens the ledger file for writing, without locking yet. databaseFile empty or ":memory:":
    // a database only this process sees; the lock is then kept in a file of this process's
    // own. DataError 3027 "账套只读…" when the file or its file system may not be written.
    static std::unique_ptr<FileFunctionLock> Open(const QString &databaseFile, const QString &functionCode);
    // The byte that stands for functionCode.
    static off_t LockByte(const QString &functionCode);
    ~FileFunctionLock() override;

    // Takes the byte without waiting; false while another lock of any kind covers it.
    bool TryLock();
    bool Locked() const { return m_locked; }
    // Another holder has the byte locked for writing: a live holder, never a mere reader.
    bool WriterHolds() const;

private:
    FileFunctionLock(int fd, off_t byte) : m_fd(fd), m_byte(byte) {}

    int m_fd;
    off_t m_byte;
    bool m_locked = false;
};

} // namespace vcat::ledger
