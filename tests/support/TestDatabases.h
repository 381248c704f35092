#pragma once

#include "SqlDatabase.h"

#include <QByteArray>
#include <QList>
#include <QMetaType>
#include <QString>

#include <functional>
#include <memory>

namespace vcat::test {

// A fresh, empty database for one test case. SQLite: a file in a temporary folder that lives
// as long as the database. PostgreSQL: a database with a unique name on the server of
// VCAT_TEST_PG_URL, dropped when the last reference goes.
std::shared_ptr<vcat::data::SqlDatabase> NewTestDatabase(vcat::data::Engine engine);

// The address by which another connection or process opens the same test database.
QString TestDatabaseUrl(const vcat::data::SqlDatabase &db);
// serverUrl with its database replaced by name.
QString WithDatabase(const QString &serverUrl, const QString &name);

// The test server's url (VCAT_TEST_PG_URL), empty without one.
QString TestPostgresUrl();
QString EngineName(vcat::data::Engine engine);
QList<vcat::data::Engine> TestEngines();

// For a PostgreSQL case without a test server: fails it when CI is set, skips it otherwise,
// and gives false; the caller then returns. True when the server is there.
bool RequirePostgres();
bool RequireEngine(vcat::data::Engine engine);

// The engine column of a table of cases, before the case's own columns.
void AddEngineColumn();
// Calls add once per engine the tests run on, with the engine and its name for the row's name.
void ForEachEngine(const std::function<void(vcat::data::Engine, const QByteArray &)> &add);
// A table of the engine column alone: one row per engine, named after it.
void EngineRows();

} // namespace vcat::test

Q_DECLARE_METATYPE(vcat::data::Engine)

// At the top of a test function: leaves it (failed under CI, skipped otherwise) when the
// engine is PostgreSQL and there is no test server.
#define VCAT_REQUIRE_ENGINE(engine)                                                                \
    do {                                                                                           \
        if (!vcat::test::RequireEngine(engine))                                                    \
            return;                                                                                \
    } while (false)
#define VCAT_REQUIRE_POSTGRES() VCAT_REQUIRE_ENGINE(vcat::data::Engine::Postgres)
