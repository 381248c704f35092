#pragma once

#include "LedgerFunctionLock.h"

namespace vcat::ledger {

// The PostgreSQL run lock is the holder's row in the ledger database's sys_tasklock while the
// session that wrote it lives. The row can only be written by a role that may write the table,
// so a role that may only read the ledger can never hold the lock (an advisory lock could be
// taken by anyone who may connect). The session carries a mark of its row in its application
// name, which every role can see; the row of a session that ended (holder killed, machine gone
// past the keepalives) is stale and the next holder replaces it. A live row of the function
// under any account-set number holds the others out: settings databases that lead to one
// ledger meet one lock. Takers take turns on a table lock held for a moment; the holder keeps
// no transaction open, so vacuum is never held back.
class PgFunctionLock final : public LedgerFunctionLock {
public:
    // ledger: the session of the ledger database; the lock lives on it, or on a session of its
    // own to the same address (password from the environment). nullptr when a live session
    // holds the lock; LockNotAllowed when this role may not write the rows.
    static std::unique_ptr<PgFunctionLock> TryTake(const std::shared_ptr<data::SqlDatabase> &ledger,
                                                   const QString &functionCode, const QString &ztNum,
                                                   const QString &operatorName);
    ~PgFunctionLock() override;
    // The row written in the ledger database.
    const TaskLockTable::Holder &Row() const { return m_row; }

    // The application name of the session that holds the lock with this row.
    static QString Mark(const QString &functionCode, const QString &ztNum, const TaskLockTable::Holder &row);

private:
    PgFunctionLock(std::shared_ptr<data::SqlDatabase> session, QString functionCode, QString ztNum,
                   TaskLockTable::Holder row);

    std::shared_ptr<data::SqlDatabase> m_session; // the lock lives as long as this session
    QString m_functionCode;
    QString m_ztNum;
    TaskLockTable::Holder m_row;
};

} // namespace vcat::ledger
