/*
 * Works out where a ledger keeps its history by probing the database. It first tells the engine
 * apart, then, on PostgreSQL only, checks whether the guard schema exists and whether the time
 * function of the checks is installed. The resulting HistoryPlace decides how names are qualified.
 * TableExists looks a name up in the catalog of that engine.
 */
#include "HistoryPlace.h"

namespace vcat::history {

HistoryPlace FindHistoryPlace(Database &db)
{
    HistoryPlace place;
    // PostgreSQL rounds a cast to integer, SQLite cuts it off.
    auto rs = db.OpenRecordset(QStringLiteral("select cast(1.5 as integer) as n"), dbOpenSnapshot);
    // For example, PostgreSQL gives 2 and SQLite gives 1.
    place.postgres = rs->Fields(QStringLiteral("n")).Value.toLongLong() == 2;
    rs->Close();
    // On SQLite, guarded and checked stay false.
    if (!place.postgres)
        return place;
    rs = db.OpenRecordset(QStringLiteral("select count(*) as n from pg_catalog.pg_namespace where nspname=?"),
                          dbOpenSnapshot, {kGuardSchema});
    place.guarded = rs->Fields(QStringLiteral("n")).Value.toLongLong() > 0;
    rs->Close();
    // to_regprocedure yields null for a missing function, so the count is 0 and the query raises
    // no error. The name is qualified when guarded.
    rs = db.OpenRecordset(QStringLiteral("select count(*) as n from pg_catalog.pg_proc where oid=to_regprocedure(cast(? as text))"),
                          dbOpenSnapshot, {place.Qualified(QStringLiteral("dsign_history_time()"))});
    place.checked = rs->Fields(QStringLiteral("n")).Value.toLongLong() > 0;
    rs->Close();
    return place;
}

bool TableExists(Database &db, const HistoryPlace &place, const QString &table)
{
    // PostgreSQL resolves an unqualified name as the component's statements will.
    const QString select = place.postgres
        ? QStringLiteral("select count(*) as n from pg_catalog.pg_class where oid=to_regclass(cast(? as text)) "
                         "and relkind in ('r', 'p')")
        : QStringLiteral("select count(*) as n from sqlite_master where type='table' and lower(name)=?");
    // The name is lowered to match SQLite's lower(name). On PostgreSQL, relkind r or p counts only
    // ordinary and partitioned tables, not views.
    auto rs = db.OpenRecordset(select, dbOpenSnapshot, {table.toLower()});
    const bool found = !rs->Eof() && rs->Fields(QStringLiteral("n")).Value.toLongLong() > 0;
    rs->Close();
    return found;
}

} // namespace vcat::history
