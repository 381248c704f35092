#include "LedgerHistory.h"

#include "DataError.h"
#include "HistoryChecks.h"
#include "HistoryStart.h"

#include <QDateTime>

namespace vcat::ledger {

namespace {

bool RoleExists(data::SqlDatabase &db)
{
    return db.QueryValue(QStringLiteral("SELECT count(*) FROM pg_roles WHERE rolname = ?"), {history::kGuardSchema}).toInt() > 0;
}

// The role that owns a guarded history, made when missing. It must be one nobody acts as: no
// login, no superuser or role-making right, no member.
bool GuardRoleReady(data::SqlDatabase &db)
{
    if (!RoleExists(db)) {
        // Two inits at once may both make it: the later one's attempt is taken back.
        try {
            TransactionScope attempt(db);
            db.Execute(QStringLiteral("CREATE ROLE vcat_history NOLOGIN"));
            attempt.Commit();
        } catch (const DataError &) {
            if (!RoleExists(db))
                throw;
        }
    }
    return db.QueryValue(QStringLiteral("SELECT count(*) FROM pg_roles r WHERE r.rolname = ? AND NOT r.rolcanlogin "
                                        "AND NOT r.rolsuper AND NOT r.rolcreaterole AND NOT EXISTS "
                                        "(SELECT 1 FROM pg_auth_members m WHERE m.roleid = r.oid)"),
                          {history::kGuardSchema})
               .toInt()
           > 0;
}

bool MayGuard(data::SqlDatabase &db)
{
    if (db.engine() != data::Engine::Postgres)
        return false;
    if (!db.QueryValue(QStringLiteral("SELECT rolsuper FROM pg_roles WHERE rolname = current_user")).toBool())
        return false;
    return GuardRoleReady(db);
}

// The guarded history belongs to the role in a schema of its own: neither the database's owner
// (who owns public) nor any other role but a superuser may drop, alter or grant it.
void HandOver(data::SqlDatabase &db, const history::HistoryPlace &place)
{
    for (const QString &table : {place.Table(), place.StartMark()})
        db.Execute(QStringLiteral("ALTER TABLE %1 OWNER TO vcat_history").arg(table));
    for (const QString &function : history::PostgresCheckFunctions(place))
        db.Execute(QStringLiteral("ALTER FUNCTION %1 OWNER TO vcat_history").arg(function));
    // The usual name, for readers; the component itself reads the schema's table.
    db.Execute(QStringLiteral("CREATE VIEW public.dsign_history AS SELECT * FROM %1").arg(place.Table()));
    db.Execute(QStringLiteral("ALTER VIEW public.dsign_history OWNER TO vcat_history"));
    db.Execute(QStringLiteral("GRANT USAGE ON SCHEMA vcat_history TO PUBLIC"));
}

} // namespace

void StartLedgerHistory(data::SqlDatabase &db)
{
    history::HistoryPlace place;
    place.postgres = db.engine() == data::Engine::Postgres;
    place.guarded = MayGuard(db);
    place.checked = place.postgres;
    if (place.guarded)
        db.Execute(QStringLiteral("CREATE SCHEMA vcat_history AUTHORIZATION vcat_history"));
    for (const QString &statement : history::HistoryDdl(place))
        db.Execute(statement);
    if (place.guarded)
        HandOver(db, place);
    // The time as the component writes it: the server's on PostgreSQL, this machine's on SQLite.
    const QString time = place.postgres ? history::ServerTime(db, place)
                                        : QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    history::WriteStart(db, place, QString(), time);
}

} // namespace vcat::ledger
