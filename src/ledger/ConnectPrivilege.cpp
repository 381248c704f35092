#include "ConnectPrivilege.h"

#include "Identifier.h"

namespace vcat::ledger {

bool PublicMayConnect(data::SqlDatabase &db)
{
    if (db.engine() != data::Engine::Postgres)
        return false;
    return db.QueryValue(QStringLiteral("SELECT has_database_privilege('public', current_database(), 'CONNECT')"))
        .toBool();
}

void RestrictConnect(data::SqlDatabase &db)
{
    if (db.engine() != data::Engine::Postgres)
        return;
    const QString name = db.QueryValue(QStringLiteral("SELECT current_database()")).toString();
    db.Execute(QStringLiteral("REVOKE CONNECT ON DATABASE %1 FROM PUBLIC").arg(data::QuotedIdentifier(name)));
}

void RestrictHistory(data::SqlDatabase &db)
{
    if (db.engine() != data::Engine::Postgres)
        return;
    db.Execute(QStringLiteral("GRANT SELECT, INSERT ON dsign_history TO PUBLIC"));
    db.Execute(QStringLiteral("REVOKE UPDATE, DELETE, TRUNCATE ON dsign_history FROM CURRENT_USER"));
}

} // namespace vcat::ledger
