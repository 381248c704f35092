/*
 * Checks and sets PostgreSQL rights on a ledger database; on any other engine each function does
 * nothing or answers false.
 */
#include "ConnectPrivilege.h"

#include "HistoryPlace.h"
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
    // The name is spliced into the statement text, so it goes through QuotedIdentifier first.
    db.Execute(QStringLiteral("REVOKE CONNECT ON DATABASE %1 FROM PUBLIC").arg(data::QuotedIdentifier(name)));
}

void RestrictHistory(data::SqlDatabase &db)
{
    if (db.engine() != data::Engine::Postgres)
        return;
    const history::HistoryPlace place = history::FindHistoryPlace(db);
    db.Execute(QStringLiteral("GRANT SELECT, INSERT ON %1 TO PUBLIC").arg(place.Table()));
    db.Execute(QStringLiteral("GRANT SELECT ON %1 TO PUBLIC").arg(place.StartMark()));
    // A guarded history place only adds SELECT on public.dsign_history, and the owner keeps its
    // rights; otherwise the owner drops its own UPDATE, DELETE and TRUNCATE on both history
    // tables.
    if (place.guarded) {
        db.Execute(QStringLiteral("GRANT SELECT ON public.dsign_history TO PUBLIC"));
        return;
    }
    db.Execute(QStringLiteral("REVOKE UPDATE, DELETE, TRUNCATE ON dsign_history, dsign_history_start FROM CURRENT_USER"));
}

} // namespace vcat::ledger
