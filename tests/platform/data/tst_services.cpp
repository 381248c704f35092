/*
 * Tests how connection addresses that name a service in the client library's service file are
 * resolved, refused and given passwords. Each test writes a private service file into a temporary
 * directory and points PGSERVICEFILE at it through a PasswordEnvironment before anything is parsed
 * or opened. Parsing reads the service at that moment and fills only what the address leaves open.
 * The password tests aim at a FakePgServer that never lets the connection finish, so every Open
 * fails with ConnectionLost. They check what the server received instead: one startup and the
 * passwords offered.
 */
#include "DataCases.h"
#include "FakePgServer.h"
#include "PasswordEnvironment.h"

#include "ConnectionUrl.h"
#include "DataError.h"
#include "ServerPassword.h"
#include "SqlDatabase.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using vcat::DataError;
using vcat::data::ConnectionUrl;
using vcat::data::SqlDatabase;
using vcat::test::ErrorFrom;
using vcat::test::FakePgServer;
using vcat::test::PasswordEnvironment;
using vcat::test::UniqueUser;
using vcat::test::WritePrivateFile;
namespace Err = vcat::DataErrorNumber;

// A server may be named by a connection service of the client library's service file; what the
// address leaves open comes from there, and the password rules stay those of the server it is.
class tst_Services : public QObject {
    Q_OBJECT

private slots:
    void serviceFillsWhatTheAddressLeavesOpen_data();
    void serviceFillsWhatTheAddressLeavesOpen();
    void badServiceRefused_data();
    void badServiceRefused();
    void passwordFollowsTheServerAService_data();
    void passwordFollowsTheServerAService();
    void realServerReachedThroughService_data();
    void realServerReachedThroughService();
};

void tst_Services::serviceFillsWhatTheAddressLeavesOpen_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("host");
    QTest::addColumn<int>("port");
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("database");
    QTest::addColumn<QString>("sslMode");
    QTest::newRow("keyword form") << "service=books" << "db1.example" << 6543 << "clerk" << "ledger" << "require";
    QTest::newRow("url form") << "postgresql:///?service=books" << "db1.example" << 6543 << "clerk" << "ledger"
                              << "require";
    QTest::newRow("address's user and database win") << "postgresql://auditor@/archive?service=books" << "db1.example"
                                                     << 6543 << "auditor" << "archive" << "require";
    QTest::newRow("address's host, port and mode win") << "postgresql://db9:6000/x?service=books&sslmode=disable"
                                                       << "db9" << 6000 << "clerk" << "x" << "disable";
    QTest::newRow("service without a mode") << "service=plain" << "db2.example" << 5432 << "clerk" << "plain"
                                            << QString();
}

void tst_Services::serviceFillsWhatTheAddressLeavesOpen()
{
    QFETCH(QString, address);
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("pg_service.conf"));
    // The file opens with a comment line, and the parse has to pass over it to reach either
    // section.
    QVERIFY(WritePrivateFile(file, "# the operator's services\n"
                                   "[books]\nhost=db1.example\nport=6543\nuser=clerk\ndbname=ledger\nsslmode=require\n"
                                   "[plain]\nhost=db2.example\nuser=clerk\ndbname=plain\n"));
    // No password variable is set here; only the service file matters to the parse.
    PasswordEnvironment env({});
    env.Set("PGSERVICEFILE", QFile::encodeName(file));

    // Parse reads PGSERVICEFILE now, so the variable must be set before this call.
    const ConnectionUrl url = ConnectionUrl::Parse(address);
    QCOMPARE(url.engine, vcat::data::Engine::Postgres);
    QTEST(url.host, "host");
    QTEST(url.port, "port");
    QTEST(url.user, "user");
    QTEST(url.databaseName, "database");
    QTEST(url.sslMode, "sslMode");
    // The address as shown names the service, and reads back as the same place.
    const ConnectionUrl again = ConnectionUrl::Parse(url.Display());
    QCOMPARE(again.service, url.service);
    QCOMPARE(again.Display(), url.Display());
}

// Both an undefined service and a missing service file give the same unusable-service message. A
// name that is empty, contains a space, or contains an encoded quote that would start a second
// option gives the bad-name message instead.
void tst_Services::badServiceRefused_data()
{
    QTest::addColumn<QString>("address");
    // The message column holds only a fragment that the error description must contain.
    QTest::addColumn<QByteArray>("serviceFile"); // empty: the case's file; else PGSERVICEFILE
    QTest::addColumn<QString>("message");
    const QString unusable = QStringLiteral("服务 nosuch 无法使用");
    const QString badName = QStringLiteral("服务名只能");
    QTest::newRow("service not defined") << "service=nosuch" << QByteArray() << unusable;
    QTest::newRow("service not defined, url form") << "postgresql:///?service=nosuch" << QByteArray() << unusable;
    QTest::newRow("service file missing") << "service=nosuch" << QByteArray("/nonexistent/pg_service.conf")
                                          << unusable;
    QTest::newRow("empty name") << "service=" << QByteArray() << badName;
    QTest::newRow("empty name, url form") << "postgresql:///?service=" << QByteArray() << badName;
    QTest::newRow("a second option smuggled in") << "service=books host=evil" << QByteArray() << badName;
    QTest::newRow("quoted option smuggled in") << "postgresql:///?service=books%27%20password%3D%27x" << QByteArray()
                                               << badName;
}

void tst_Services::badServiceRefused()
{
    QFETCH(QString, address);
    QFETCH(QByteArray, serviceFile);
    QFETCH(QString, message);
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("pg_service.conf"));
    QVERIFY(WritePrivateFile(file, "[books]\nhost=db1.example\ndbname=ledger\n"));
    PasswordEnvironment env({});
    env.Set("PGSERVICEFILE", serviceFile.isEmpty() ? QFile::encodeName(file) : serviceFile);

    // The parse is expected to throw, and the DataError it throws is captured. Parse failures are
    // reported with the ConnectionLost number.
    const DataError e = ErrorFrom([&] { ConnectionUrl::Parse(address); });
    QCOMPARE(e.Number(), Err::ConnectionLost);
    QVERIFY2(e.Description().contains(message), qPrintable(e.Description()));
}

// The received column lists the passwords the fake server saw in order; an empty list means none
// was sent. A password reaches the server only when the opened address leads to the same server
// that was named, whatever the source.
void tst_Services::passwordFollowsTheServerAService_data()
{
    QTest::addColumn<QString>("named");       // what the operator named: a service, an address or none
    QTest::addColumn<QString>("opened");      // what is opened afterwards
    QTest::addColumn<QByteArray>("variable"); // VCAT_PG_PASSWORD
    QTest::addColumn<bool>("passFile");       // PGPASSFILE lists every server with pw-file
    QTest::addColumn<QByteArrayList>("received");
    // %URL% is the fake server's address. The services "fake", "other" and "keeps" lead to it,
    // "away" to another port; only "keeps" holds a password of its own, pw-service.
    const QByteArrayList none;
    const QByteArray env("pw-env");
    QTest::newRow("named service gets the variable") << "service=fake" << "service=fake" << env << false
                                                     << QByteArrayList{"pw-env"};
    QTest::newRow("named service, url form") << "service=fake" << "postgresql:///?service=fake" << env << false
                                             << QByteArrayList{"pw-env"};
    QTest::newRow("named service gets the password file's line") << "service=fake" << "service=fake" << QByteArray()
                                                                 << true << QByteArrayList{"pw-file"};
    QTest::newRow("named service's own password") << "service=keeps" << "service=keeps" << QByteArray() << true
                                                  << QByteArrayList{"pw-service"};
    QTest::newRow("address of the named service's server") << "service=fake" << "%URL%" << env << false
                                                           << QByteArrayList{"pw-env"};
    QTest::newRow("another service of the same server") << "service=fake" << "service=other" << env << false
                                                        << QByteArrayList{"pw-env"};
    QTest::newRow("named address, stored service of it") << "%URL%" << "service=other" << QByteArray() << true
                                                         << QByteArrayList{"pw-file"};
    // "away" points at the port after the fake server's, so the named server is a different one.
    // The fake server gets no password even though both the variable and the password file are
    // set.
    QTest::newRow("stored service of a server not named") << "service=away" << "service=fake" << env << true << none;
    QTest::newRow("stored service, nothing named") << QString() << "service=fake" << env << true << none;
    // A service's own password is withheld too when its server was not the one named.
    QTest::newRow("stored service's own password, not named") << "service=away" << "service=keeps" << QByteArray()
                                                              << false << none;
}

void tst_Services::passwordFollowsTheServerAService()
{
    QFETCH(QString, named);
    QFETCH(QString, opened);
    QFETCH(QByteArray, variable);
    QFETCH(bool, passFile);
    QFETCH(QByteArrayList, received);

    FakePgServer server;
    const QString user = UniqueUser();
    QTemporaryDir dir;
    // Every section shares host, user and database; only the port tells the servers apart.
    // UniqueUser keeps the user of this run apart from other runs.
    const QByteArray place = "host=127.0.0.1\nuser=" + user.toUtf8() + "\ndbname=books\n";
    const QByteArray port = "port=" + QByteArray::number(server.Port()) + "\n";
    const QString services = dir.filePath(QStringLiteral("pg_service.conf"));
    QVERIFY(WritePrivateFile(services, "[fake]\n" + port + place + "[other]\n" + port + place + "[keeps]\n" + port
                                           + place + "password=pw-service\n[away]\nport="
                                           + QByteArray::number(server.Port() + 1) + "\n" + place));
    const QString passwords = dir.filePath(QStringLiteral("pgpass"));
    // The single line's four wildcards match any host, port, database and user, so any server that
    // is entitled to the file's password gets pw-file.
    QVERIFY(WritePrivateFile(passwords, "*:*:*:*:pw-file\n"));
    // With passFile false the password file path is empty, so only the variable or a service
    // password can supply one.
    PasswordEnvironment env(variable, passFile ? QFile::encodeName(passwords) : QByteArray());
    env.Set("PGSERVICEFILE", QFile::encodeName(services));
    // The text parameter is taken by value, so replacing %URL% never changes the fetched row
    // strings.
    const auto address = [&](QString text) { return text.replace(QStringLiteral("%URL%"), server.Url(user)); };
    // An empty named column stands for an operator who named nothing, so NameServer is not called.
    if (!named.isEmpty())
        vcat::data::NameServer(address(named));

    const DataError e = ErrorFrom([&] { SqlDatabase::Open(address(opened)); });
    QCOMPARE(e.Number(), Err::ConnectionLost);
    // Exactly one startup shows the server was reached once, whether or not a password was
    // offered.
    QCOMPARE(server.Startups(), 1);
    QCOMPARE(server.Passwords(), received);
    // When nothing was sent, the error has to say that no password was sent, so a refusal is not
    // mistaken for a wrong password.
    if (received.isEmpty())
        QVERIFY2(e.Description().contains(QStringLiteral("未发送密码")), qPrintable(e.Description()));
}

void tst_Services::realServerReachedThroughService_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("database");
    QTest::newRow("keyword form") << "service=vcattest" << "postgres";
    QTest::newRow("url form") << "postgresql:///?service=vcattest" << "postgres";
    QTest::newRow("url form, address's database") << "postgresql:///template1?service=vcattest" << "template1";
}

void tst_Services::realServerReachedThroughService()
{
    // Without a reachable test server the test returns before fetching or checking anything.
    if (!vcat::test::RequirePostgres())
        return;
    QFETCH(QString, address);
    // The test server's own address supplies the service entry, and no password is written into
    // it.
    const ConnectionUrl server = ConnectionUrl::Parse(vcat::test::TestPostgresUrl());
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("pg_service.conf"));
    // The two-argument arg call fills %3 with the user and %4 with the database in one step.
    QVERIFY(WritePrivateFile(file, QStringLiteral("[vcattest]\nhost=%1\nport=%2\nuser=%3\ndbname=%4\n")
                                       .arg(server.host)
                                       .arg(server.port)
                                       .arg(server.user, server.databaseName)
                                       .toUtf8()));
    PasswordEnvironment env({});
    env.Set("PGSERVICEFILE", QFile::encodeName(file));
    // The service's server is named first so the password rules let it receive the password the
    // environment provides.
    vcat::data::NameServer(address);

    const auto db = SqlDatabase::Open(address);
    // current_database() shows which database was reached: template1 from the address wins over
    // the service's dbname.
    QTEST(db->QueryValue(QStringLiteral("SELECT current_database()"), {}).toString(), "database");
}

QTEST_GUILESS_MAIN(tst_Services)
#include "tst_services.moc"
