#include "PgFunctionLock.h"

#include <QCryptographicHash>
#include <QtEndian>

namespace vcat::ledger {

namespace {
constexpr qint32 kLockClass = 0x56434154; // "VCAT"
} // namespace

std::pair<qint32, qint32> PgFunctionLock::Keys(const QString &functionCode)
{
    // A stable hash (qHash is seeded per process): every machine must derive the same key.
    const QByteArray digest = QCryptographicHash::hash(functionCode.toUtf8(), QCryptographicHash::Sha1);
    return {kLockClass, qFromBigEndian<qint32>(digest.constData())};
}

std::unique_ptr<LedgerFunctionLock> PgFunctionLock::TryTake(const QString &url, const QString &functionCode)
{
    auto session = data::SqlDatabase::Open(url);
    // The server checks this session's peer: a holder whose machine vanished without closing
    // the connection loses the lock after about a minute instead of hours.
    session->Execute(QStringLiteral("SET tcp_keepalives_idle = 30"));
    session->Execute(QStringLiteral("SET tcp_keepalives_interval = 10"));
    session->Execute(QStringLiteral("SET tcp_keepalives_count = 3"));
    const auto keys = Keys(functionCode);
    const QVariant granted = session->QueryValue(
        QStringLiteral("SELECT pg_try_advisory_lock(CAST(? AS integer), CAST(? AS integer))"),
        {keys.first, keys.second});
    if (!granted.toBool())
        return nullptr;
    return std::unique_ptr<LedgerFunctionLock>(new PgFunctionLock(std::move(session), keys));
}

PgFunctionLock::PgFunctionLock(std::shared_ptr<data::SqlDatabase> session, std::pair<qint32, qint32> keys)
    : m_session(std::move(session)), m_keys(keys)
{
}

PgFunctionLock::~PgFunctionLock()
{
    // Closing the session alone would free it too; unlocking first frees it at once.
    try {
        m_session->QueryValue(QStringLiteral("SELECT pg_advisory_unlock(CAST(? AS integer), CAST(? AS integer))"),
                              {m_keys.first, m_keys.second});
    } catch (const DataError &) {
    }
}

} // namespace vcat::ledger
