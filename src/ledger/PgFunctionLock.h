#pragma once

#include "LedgerFunctionLock.h"

namespace vcat::ledger {

// A session-level advisory lock on a connection of its own. The server drops it with the
// session: when the holder ends, is killed, or its machine stops answering the keepalives.
class PgFunctionLock final : public LedgerFunctionLock {
public:
    // url: the ledger database whose categories are written (without password; that comes
    // from the environment). Advisory locks belong to one database.
    static std::unique_ptr<LedgerFunctionLock> TryTake(const QString &url, const QString &functionCode);
    ~PgFunctionLock() override;

    // The two advisory-lock keys: a fixed class for this system and one derived from the names.
    static std::pair<qint32, qint32> Keys(const QString &functionCode);

private:
    PgFunctionLock(std::shared_ptr<data::SqlDatabase> session, std::pair<qint32, qint32> keys);

    std::shared_ptr<data::SqlDatabase> m_session;
    std::pair<qint32, qint32> m_keys;
};

} // namespace vcat::ledger
