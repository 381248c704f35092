/*
 * Creates a throwaway database for each test case, on SQLite or on the PostgreSQL server named by
 * VCAT_TEST_PG_URL, and builds the data-table rows that run a case once per engine. Each database
 * registers its own cleanup with AtClose: SQLite keeps its temporary folder until the connection
 * closes, and PostgreSQL drops its uniquely named database. RequireEngine lets a case leave early
 * when no server is set.
 */
#include "TestDatabases.h"

#include "Identifier.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include <atomic>

namespace vcat::test {

using vcat::data::Engine;
using vcat::data::SqlDatabase;

namespace {

std::shared_ptr<SqlDatabase> NewSqliteDatabase()
{
    // Shared so that the close callback can hold a copy; QTemporaryDir removes the folder when its
    // last copy is destroyed.
    auto dir = std::make_shared<QTemporaryDir>();
    if (!dir->isValid())
        throw DataError(DataErrorNumber::ConnectionLost, QStringLiteral("no temporary folder for a test database"));
    auto db = SqlDatabase::OpenOrCreate(dir->filePath(QStringLiteral("ledger.sqlite")));
    db->AtClose([dir]() {}); // the folder goes after the connection
    return db;
}

QString UniqueDatabaseName()
{
    // The process id separates parallel runs and the counter separates cases within one run; e.g.
    // pid 4242, clock 12345678 and a third call give vcat_test_4242_12345678_3.
    static std::atomic<int> counter{0};
    return QStringLiteral("vcat_test_%1_%2_%3")
        .arg(QCoreApplication::applicationPid())
        .arg(QDateTime::currentMSecsSinceEpoch() % 100000000)
        .arg(++counter);
}

} // namespace

QString WithDatabase(const QString &serverUrl, const QString &name)
{
    QUrl url(serverUrl);
    url.setPath(QLatin1Char('/') + name);
    return url.toString();
}

QString TestDatabaseUrl(const SqlDatabase &db)
{
    const QString name = db.Connection().databaseName();
    // A SQLite name serves as its own address; a PostgreSQL name only means something on the test
    // server, so it is put back on that url.
    return db.engine() == Engine::Sqlite ? name : WithDatabase(TestPostgresUrl(), name);
}

namespace {

std::shared_ptr<SqlDatabase> NewPostgresDatabase()
{
    const QString server = TestPostgresUrl();
    if (server.isEmpty())
        throw DataError(DataErrorNumber::ConnectionLost, QStringLiteral("VCAT_TEST_PG_URL is not set"));
    const QString name = UniqueDatabaseName();
    auto db = SqlDatabase::OpenOrCreate(WithDatabase(server, name));
    // The drop goes through a new connection to the server, because PostgreSQL will not drop the
    // database a session is connected to; FORCE ends sessions still attached.
    db->AtClose([server, name]() {
        // Dropped when possible; a leftover dies with the throwaway server.
        auto admin = SqlDatabase::Open(server);
        admin->Execute(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(vcat::data::QuotedIdentifier(name)));
    });
    return db;
}

} // namespace

std::shared_ptr<SqlDatabase> NewTestDatabase(Engine engine)
{
    return engine == Engine::Postgres ? NewPostgresDatabase() : NewSqliteDatabase();
}

QString TestPostgresUrl()
{
    return qEnvironmentVariable("VCAT_TEST_PG_URL");
}

QString EngineName(Engine engine)
{
    return engine == Engine::Postgres ? QStringLiteral("postgres") : QStringLiteral("sqlite");
}

QList<Engine> TestEngines()
{
    return {Engine::Sqlite, Engine::Postgres};
}

void AddEngineColumn()
{
    QTest::addColumn<Engine>("engine");
}

void ForEachEngine(const std::function<void(Engine, const QByteArray &)> &add)
{
    for (Engine e : TestEngines())
        add(e, EngineName(e).toLatin1());
}

void EngineRows()
{
    AddEngineColumn();
    ForEachEngine([](Engine e, const QByteArray &name) { QTest::newRow(name.constData()) << e; });
}

bool RequirePostgres()
{
    if (!TestPostgresUrl().isEmpty())
        return true;
    const char *why = "PostgreSQL case without VCAT_TEST_PG_URL (run under scripts/with-test-postgres)";
    if (qEnvironmentVariableIsSet("CI"))
        QTest::qFail(why, __FILE__, __LINE__);
    else
        QTest::qSkip(why, __FILE__, __LINE__);
    return false;
}

bool RequireEngine(Engine engine)
{
    // Short-circuit: for any engine but PostgreSQL no server is needed and no skip or failure is
    // recorded.
    return engine != Engine::Postgres || RequirePostgres();
}

} // namespace vcat::test
