/*
 * Picks the engine profile and offers engine-neutral helpers over it; any engine other than
 * Postgres gets the SQLite profile.
 */
#include "EngineProfile.h"

#include "PostgresProfile.h"
#include "SqliteProfile.h"

#include "AsciiText.h"

namespace vcat::data {

std::unique_ptr<EngineProfile> EngineProfile::For(Engine engine)
{
    if (engine == Engine::Postgres)
        return std::make_unique<PostgresProfile>();
    return std::make_unique<SqliteProfile>();
}

QString GeneratedKeyColumn(Engine e)
{
    return EngineProfile::For(e)->GeneratedKeyColumn();
}

QString ErrorText(const QSqlError &error)
{
    // The server's own text comes first; the driver's text is used only when the server gave none.
    QString text = error.databaseText().trimmed();
    if (text.isEmpty())
        text = error.driverText().trimmed();
    return ascii::CollapsedSpace(text);
}

} // namespace vcat::data
