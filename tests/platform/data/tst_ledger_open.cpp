/*
 * Checks two rules for opening a ledger session. refusedFileKeepsEveryByte builds a file that is
 * not a ledger in one of six ways and records its bytes, its -wal and -journal side files and the
 * folder listing. It then calls OpenSession, requires the expected DataError number, and requires
 * every record to be unchanged. storedLedgerAddressGetsNoPassword creates a demo settings database
 * whose account set points at a fake PostgreSQL server and sets one of the operator's password
 * sources in the environment. The open must then fail with ConnectionLost after one startup at the
 * fake, which must have received no password.
 */
#include "DataCases.h"
#include "FakePgServer.h"
#include "PasswordEnvironment.h"

#include "DemoLedger.h"
#include "LedgerSession.h"
#include "SqlDatabase.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

#include <vector>

using vcat::DataError;
using vcat::data::SqlDatabase;
using vcat::test::ErrorFrom;
namespace Err = vcat::DataErrorNumber;

namespace {

// Picks how refusedFileKeepsEveryByte builds its file. UnmergedLog and HotJournal both go through
// CaughtMidWrite; the others use WriteForeignDatabase, a plain text write or a doctored demo
// ledger.
enum class Foreign { OtherTables, EmptyDatabase, Text, SettingsWithoutLedger, UnmergedLog, HotJournal };

// A database made by another program, in the engine's default journal mode.
void WriteForeignDatabase(const QString &path, const QStringList &statements)
{
    // Uses a named connection of its own, so the default connection is never added or touched.
    const QString name = QStringLiteral("foreign");
    {
        // The handle lives in this inner block so it is destroyed before removeDatabase below; Qt
        // warns about removing a connection that is still in use.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(path);
        // QVERIFY returns from this helper only. The failure is recorded, and the caller goes on
        // with whatever was written so far.
        QVERIFY(db.open());
        QSqlQuery q(db);
        for (const QString &s : statements)
            QVERIFY2(q.exec(s), qPrintable(s));
        // finish releases the last statement before the connection is closed.
        q.finish();
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
}

// Returns an empty array for a missing or unreadable file, so a side file that is absent both
// before and after compares equal.
QByteArray Bytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Another program's database caught with a write under way: its files are copied to path while
// its connection is still open, so the copy has a log not yet merged (write-ahead mode) or a
// hot journal whose pages were already spilled into the file (rollback mode).
void CaughtMidWrite(const QString &path, bool writeAhead)
{
    // The live database sits in its own temporary folder. That folder is removed when this
    // function returns, after the connection has been closed.
    QTemporaryDir live;
    const QString source = live.filePath(QStringLiteral("live.sqlite"));
    const QString name = QStringLiteral("live");
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(source);
        QVERIFY(db.open());
        QSqlQuery q(db);
        // In write-ahead mode, turning automatic checkpoints off keeps every committed page in the
        // -wal file. In rollback mode, a two-page cache forces the open transaction to spill
        // changed pages into the main file while the -journal keeps the originals.
        const QStringList setup = writeAhead
            ? QStringList{QStringLiteral("PRAGMA journal_mode=WAL"), QStringLiteral("PRAGMA wal_autocheckpoint=0")}
            : QStringList{QStringLiteral("PRAGMA journal_mode=DELETE"), QStringLiteral("PRAGMA cache_size=2")};
        // A recursive count from 1 to 50 inserts fifty 3000-byte zero blobs, which gives the file
        // far more pages than that small cache holds.
        for (const QString &s : setup + QStringList{QStringLiteral("CREATE TABLE photos (id INTEGER PRIMARY KEY, data BLOB)"),
                                                    QStringLiteral("INSERT INTO photos (data) SELECT zeroblob(3000) FROM "
                                                                   "(WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 "
                                                                   "FROM n WHERE i < 50) SELECT i FROM n)")})
            QVERIFY2(q.exec(s), qPrintable(s));
        // Only rollback mode leaves a transaction open. Every row grows to 3500 bytes and is never
        // committed, so the copied journal is hot.
        if (!writeAhead) {
            QVERIFY(q.exec(QStringLiteral("BEGIN")));
            QVERIFY(q.exec(QStringLiteral("UPDATE photos SET data = zeroblob(3500)")));
        }
        // The files are copied while the connection is still open. An empty suffix is the main
        // file itself, and each side file is copied only if it exists at that moment.
        for (const QString &side : {QString(), QStringLiteral("-wal"), QStringLiteral("-journal")}) {
            if (QFile::exists(source + side))
                QVERIFY(QFile::copy(source + side, path + side));
        }
        q.finish();
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    // Makes sure the case really has its side file; without it the copy would be an ordinary
    // closed database.
    QVERIFY(QFile::exists(path + (writeAhead ? QStringLiteral("-wal") : QStringLiteral("-journal"))));
}

} // namespace

// Lets Foreign travel in a QTest data column.
Q_DECLARE_METATYPE(Foreign)

// Opening a ledger: a file that is not one is never changed, and an address stored in a
// ledger never draws the operator's password to its server.
class tst_LedgerOpen : public QObject {
    Q_OBJECT

private slots:
    void refusedFileKeepsEveryByte_data();
    void refusedFileKeepsEveryByte();
    void storedLedgerAddressGetsNoPassword_data();
    void storedLedgerAddressGetsNoPassword();
};

// Pairs each way of building the file with the DataError number OpenSession must throw. Only the
// text file, which has no database header, is expected to fail as ConnectionLost rather than
// NotFound.
void tst_LedgerOpen::refusedFileKeepsEveryByte_data()
{
    QTest::addColumn<Foreign>("foreign");
    QTest::addColumn<int>("number");
    QTest::newRow("database of another program") << Foreign::OtherTables << Err::NotFound;
    QTest::newRow("empty database") << Foreign::EmptyDatabase << Err::NotFound;
    QTest::newRow("text file") << Foreign::Text << Err::ConnectionLost;
    QTest::newRow("settings tables without an account set") << Foreign::SettingsWithoutLedger << Err::NotFound;
    QTest::newRow("database of another program, its write-ahead log not merged") << Foreign::UnmergedLog << Err::NotFound;
    QTest::newRow("database of another program, a hot rollback journal") << Foreign::HotJournal << Err::NotFound;
}

void tst_LedgerOpen::refusedFileKeepsEveryByte()
{
    QFETCH(Foreign, foreign);
    QFETCH(int, number);
    QTemporaryDir dir;
    // Every file the setup makes lands in this same temporary folder, so the listing taken before
    // the open covers them all.
    const QString path = dir.filePath(QStringLiteral("other.sqlite"));
    switch (foreign) {
    case Foreign::OtherTables:
        WriteForeignDatabase(path, {QStringLiteral("CREATE TABLE photos (id INTEGER PRIMARY KEY, name TEXT)"),
                                    QStringLiteral("INSERT INTO photos (name) VALUES ('a'), ('b')")});
        break;
    case Foreign::EmptyDatabase:
        // Creates no table at all; the check after the switch still lets this file be empty.
        WriteForeignDatabase(path, {QStringLiteral("PRAGMA user_version = 7")});
        break;
    case Foreign::Text: {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // Writes 300 copies of one line, a few kilobytes of plain text.
        f.write(QByteArray("not a database at all\n").repeated(300));
        break;
    }
    case Foreign::SettingsWithoutLedger: {
        // Settings tables of the right names, but no account set in them.
        auto made = vcat::ledger::CreateDemoLedger(QStringLiteral("sqlite:") + dir.filePath(QStringLiteral("made.sqlite")),
                                                   vcat::ledger::DemoKind::Empty);
        // Releases the demo ledger's handle before another connection opens the same file.
        made.reset();
        // DELETE journal mode leaves no -wal file beside the renamed copy. Emptying sys_accountset
        // keeps the settings tables but removes every account set.
        WriteForeignDatabase(dir.filePath(QStringLiteral("made.sqlite")),
                             {QStringLiteral("PRAGMA journal_mode=DELETE"), QStringLiteral("DELETE FROM sys_accountset")});
        // The rename happens only after the rewriting connection has been removed, so no
        // connection still holds the old name.
        QVERIFY(QFile::rename(dir.filePath(QStringLiteral("made.sqlite")), path));
        break;
    }
    case Foreign::UnmergedLog:
    case Foreign::HotJournal:
        CaughtMidWrite(path, foreign == Foreign::UnmergedLog);
        break;
    }
    // Records are taken after setup. A side file that does not exist reads as empty here, so it
    // must still be absent or empty afterwards.
    const QByteArray before = Bytes(path);
    const QByteArray logBefore = Bytes(path + QStringLiteral("-wal"));
    const QByteArray journalBefore = Bytes(path + QStringLiteral("-journal"));
    QVERIFY(!before.isEmpty() || foreign == Foreign::EmptyDatabase);
    // The listing catches any file the open creates, such as a fresh side file.
    const QStringList filesBefore = QDir(dir.path()).entryList(QDir::Files);

    // ErrorFrom runs the open and returns the DataError it throws.
    const DataError e = ErrorFrom([&] { vcat::ledger::OpenSession(path, QStringLiteral("demo")); });
    QCOMPARE(e.Number(), number);
    QVERIFY(Bytes(path) == before);
    QVERIFY(Bytes(path + QStringLiteral("-wal")) == logBefore);
    QVERIFY(Bytes(path + QStringLiteral("-journal")) == journalBefore);
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), filesBefore);
}

// Each row is one operator password source that must not be drawn on for an address read from the
// ledger. The last row reaches the password file through a service entry instead of PGPASSFILE.
void tst_LedgerOpen::storedLedgerAddressGetsNoPassword_data()
{
    // Variables to set, NAME=VALUE; %DIR% is a private folder of the case, holding "pgpass"
    // (*:*:*:*:operator-secret) and "service.conf" (a service "ledgers" with that password).
    QTest::addColumn<QStringList>("variables");
    QTest::newRow("VCAT_PG_PASSWORD") << QStringList{"VCAT_PG_PASSWORD=operator-secret"};
    QTest::newRow("PGPASSWORD") << QStringList{"PGPASSWORD=operator-secret"};
    QTest::newRow("PGPASSFILE") << QStringList{"PGPASSFILE=%DIR%/pgpass"};
    QTest::newRow("service file") << QStringList{"PGSERVICEFILE=%DIR%/service.conf", "PGSERVICE=ledgers"};
    QTest::newRow("service file naming the password file")
        << QStringList{"PGSERVICEFILE=%DIR%/service.conf", "PGSERVICE=viafile"};
}

void tst_LedgerOpen::storedLedgerAddressGetsNoPassword()
{
    QFETCH(QStringList, variables);
    // The fake records each startup and any password it receives; both are checked after the open.
    vcat::test::FakePgServer server;
    QTemporaryDir dir;
    const QString settings = dir.filePath(QStringLiteral("settings.sqlite"));
    {
        // Kept in its own block so the demo database is released before the session opens it. Its
        // account set is pointed at the fake, so the ledger address comes from stored data and not
        // from the operator.
        auto db = vcat::ledger::CreateDemoLedger(settings, vcat::ledger::DemoKind::Empty);
        db->Execute(QStringLiteral("UPDATE sys_accountset SET cLedgerUrl = ?"), {server.Url(QStringLiteral("x"))});
    }
    // Encoded as the file system spells it, since it is written into the service file and
    // substituted for %DIR%.
    const QByteArray folder = QFile::encodeName(dir.path());
    // pgpass matches every host, port, database and user. service.conf has a ledgers entry with
    // the password inline and a viafile entry pointing at pgpass.
    for (const auto &[name, text] : {std::pair{"pgpass", QByteArray("*:*:*:*:operator-secret\n")},
                                     std::pair{"service.conf", "[ledgers]\npassword=operator-secret\n"
                                                               "[viafile]\npassfile=" + folder + "/pgpass\n"}}) {
        QFile f(dir.filePath(QString::fromLatin1(name)));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(text);
        f.close();
        // Owner-only permissions, because the client library passes over a password file that
        // others can read.
        QVERIFY(f.setPermissions(QFile::ReadOwner | QFile::WriteOwner));
    }
    std::vector<QByteArray> names; // the environment keeps pointers to them until its end
    names.reserve(size_t(variables.size()));
    // Starts with no password and no password file, so only the row's variables are in play.
    vcat::test::PasswordEnvironment env({}, {});
    for (const QString &v : variables) {
        // The name is everything before the first '='. Section 1 onwards keeps any further '=' in
        // the value.
        names.push_back(v.section(QLatin1Char('='), 0, 0).toLatin1());
        env.Set(names.back().constData(), v.section(QLatin1Char('='), 1).toUtf8().replace("%DIR%", folder));
    }

    const DataError e = ErrorFrom([&] { vcat::ledger::OpenSession(settings, QStringLiteral("demo")); });
    // ConnectionLost with exactly one startup shows that the fake was reached but got nothing.
    QCOMPARE(e.Number(), Err::ConnectionLost);
    QCOMPARE(server.Startups(), 1);
    QCOMPARE(server.Passwords(), QByteArrayList());
    QVERIFY2(e.Description().contains(QStringLiteral("未发送密码")), qPrintable(e.Description()));
}

QTEST_GUILESS_MAIN(tst_LedgerOpen)
#include "tst_ledger_open.moc"
