#include "LedgerHistory.h"

#include "HistoryStart.h"

#include <QDateTime>

namespace vcat::ledger {

void StartLedgerHistory(data::SqlDatabase &db)
{
    history::HistoryPlace place;
    place.postgres = db.engine() == data::Engine::Postgres;
    for (const QString &statement : history::HistoryDdl(place))
        db.Execute(statement);
    // The time as the component writes it: the server's on PostgreSQL, this machine's on SQLite.
    const QString time = place.postgres
        ? db.QueryValue(QStringLiteral("SELECT to_char(LOCALTIMESTAMP, 'YYYY-MM-DD HH24:MI:SS')")).toString()
        : QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    history::WriteStart(db, place, QString(), time);
}

} // namespace vcat::ledger
