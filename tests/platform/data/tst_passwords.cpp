/*
 * Checks where the operator's PostgreSQL password may go. Each test starts a FakePgServer and sets
 * password sources through PasswordEnvironment. It may call NameServer with the address the
 * operator chose, then opens an address with SqlDatabase::Open. It expects ConnectionLost and
 * compares how many startups the fake saw and which passwords it received. The cases cover
 * VCAT_PG_PASSWORD, the client library's own sources, TLS modes a stored address must not lower,
 * how host, hostaddr, port and user resolve with the environment, and how ConnectionUrl::Parse
 * reads and refuses addresses. No password may appear in an error's description or detail.
 */
#include "DataCases.h"
#include "FakePgServer.h"
#include "PasswordEnvironment.h"

#include "ConnectionUrl.h"
#include "DataError.h"
#include "ServerPassword.h"
#include "SqlDatabase.h"

#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

using vcat::DataError;
using vcat::data::SqlDatabase;
using vcat::test::ErrorFrom;
using vcat::test::FakePgServer;
using vcat::test::PasswordEnvironment;
using vcat::test::UniqueUser;
using vcat::test::WritePrivateFile;
namespace Err = vcat::DataErrorNumber;

namespace {

// Sets what NameServer is given before the open: nothing, the opened address itself, or an address
// that differs only in port or only in user.
enum class Named { None, Same, OtherPort, OtherUser };

// What PGPASSFILE names: none, a 0600 file with the given text, or one the client library passes
// over (it warns on stderr and reads no password from it).
enum class File { None, Private, GroupReadable, Fifo, Device, Huge, Missing };

// The client library's own places for a password.
enum class ClientSource { Variable, PassFile, ServiceFile };

} // namespace

// Lets these enums travel in QTest data columns.
Q_DECLARE_METATYPE(Named)
Q_DECLARE_METATYPE(File)
Q_DECLARE_METATYPE(ClientSource)

namespace {

// The fake server's address with another database and a query.
QString Address(const FakePgServer &server, const QString &user, const QString &database, const QString &query)
{
    // The query is appended as given, so a non-empty one must begin with '?'.
    return server.Url(user, database) + query;
}

} // namespace

// The operator's password (VCAT_PG_PASSWORD, or the client library's own) goes only to the
// server they named; a stored address never draws it elsewhere.
class tst_Passwords : public QObject {
    Q_OBJECT

private slots:
    void passwordGoesOnlyWhereSent_data();
    void passwordGoesOnlyWhereSent();
    void clientSourcesServeOnlyTheNamedServer_data();
    void clientSourcesServeOnlyTheNamedServer();
    void storedAddressNeverWeakensTls_data();
    void storedAddressNeverWeakensTls();
    void namedServerIsTheResolvedOne_data();
    void namedServerIsTheResolvedOne();
    void addressReadAsTheClientLibraryReadsIt_data();
    void addressReadAsTheClientLibraryReadsIt();
};

// received lists the passwords the fake must record, and an empty message skips the description
// check. Rows where nothing matching is named expect the not-sent marker. Rows where the named
// server finds no password expect VCAT_PG_PASSWORD in the description.
void tst_Passwords::passwordGoesOnlyWhereSent_data()
{
    QTest::addColumn<Named>("named");
    QTest::addColumn<QByteArray>("password");
    QTest::addColumn<File>("file");
    QTest::addColumn<QString>("fileText"); // %PORT% and %USER% stand for the fake server's
    QTest::addColumn<QByteArrayList>("received");
    QTest::addColumn<QString>("message"); // a part of the failure's description

    const QByteArrayList none;
    const QString notSent = QStringLiteral("未发送密码");
    const QString askSet = QStringLiteral("VCAT_PG_PASSWORD");
    // Matches only the fake's host and port, the database books and the case's user.
    const QString line = QStringLiteral("127.0.0.1:%PORT%:books:%USER%:pw-file\n");
    QTest::newRow("named server gets the variable") << Named::Same << QByteArray("pw-env") << File::None << QString()
                                                    << QByteArrayList{"pw-env"} << QString();
    QTest::newRow("stored address gets nothing") << Named::None << QByteArray("pw-env") << File::None << QString() << none
                                                 << notSent;
    QTest::newRow("another port is another server") << Named::OtherPort << QByteArray("pw-env") << File::None << QString()
                                                    << none << notSent;
    QTest::newRow("another user is another server") << Named::OtherUser << QByteArray("pw-env") << File::None << QString()
                                                    << none << notSent;
    QTest::newRow("named but no password set") << Named::Same << QByteArray() << File::None << QString() << none
                                               << askSet;
    QTest::newRow("passfile line for this server") << Named::Same << QByteArray() << File::Private << line
                                                   << QByteArrayList{"pw-file"} << QString();
    QTest::newRow("passfile line for a stored address's server") << Named::None << QByteArray() << File::Private << line
                                                                 << none << notSent;
    // The comment line is skipped, and the first matching line, pw-wild, wins over the catch-all
    // after it.
    QTest::newRow("passfile wildcards") << Named::Same << QByteArray() << File::Private
                                        << QStringLiteral("# comment\n*:*:*:%USER%:pw-wild\n*:*:*:*:pw-later\n")
                                        << QByteArrayList{"pw-wild"} << QString();
    // A backslash escapes a colon and another backslash. The carriage return before the line break
    // is not part of the password, so the fake receives a:b\c.
    QTest::newRow("passfile escapes") << Named::Same << QByteArray() << File::Private
                                      << QStringLiteral("127.0.0.1:%PORT%:*:%USER%:a\\:b\\\\c\r\n")
                                      << QByteArrayList{"a:b\\c"} << QString();
    QTest::newRow("passfile first matching line wins")
        << Named::Same << QByteArray() << File::Private
        << QStringLiteral("127.0.0.1:%PORT%:books:%USER%:one\n127.0.0.1:%PORT%:books:%USER%:two\n")
        << QByteArrayList{"one"} << QString();
    QTest::newRow("passfile database must match") << Named::Same << QByteArray() << File::Private
                                                  << QStringLiteral("127.0.0.1:%PORT%:other:%USER%:one\n") << none
                                                  << askSet;
    // A line with only four fields is skipped, and the catch-all after it is used.
    QTest::newRow("passfile short line ignored") << Named::Same << QByteArray() << File::Private
                                                 << QStringLiteral("127.0.0.1:%PORT%:books:one\n*:*:*:*:any\n")
                                                 << QByteArrayList{"any"} << QString();
    QTest::newRow("passfile colon in password ends it unless escaped")
        << Named::Same << QByteArray() << File::Private << QStringLiteral("127.0.0.1:%PORT%:books:%USER%:a:b\n")
        << QByteArrayList{"a"} << QString();
    // Neither line matches: one has port 1 and the other another host.
    QTest::newRow("passfile lists another server only") << Named::Same << QByteArray() << File::Private
                                                        << QStringLiteral("127.0.0.1:1:*:%USER%:pw-file\n10.0.0.1:%PORT%:*:%USER%:x\n")
                                                        << none << askSet;
    // With both sources set, the variable is sent rather than the file's password.
    QTest::newRow("variable wins for the named server") << Named::Same << QByteArray("pw-env") << File::Private
                                                        << QStringLiteral("*:*:*:*:pw-file\n")
                                                        << QByteArrayList{"pw-env"} << QString();
    QTest::newRow("passfile readable by the group passed over") << Named::Same << QByteArray() << File::GroupReadable
                                                                << QStringLiteral("*:*:*:*:pw-file\n") << none << askSet;
    QTest::newRow("passfile a fifo passed over") << Named::Same << QByteArray() << File::Fifo << QString() << none
                                                 << askSet;
    QTest::newRow("passfile a device passed over") << Named::Same << QByteArray() << File::Device << QString() << none
                                                   << askSet;
    // The 100 KiB of '#' form one comment line, and the password line after it is still found.
    QTest::newRow("passfile of 100 KiB read whole") << Named::Same << QByteArray() << File::Huge << QString()
                                                    << QByteArrayList{"pw-file"} << QString();
    QTest::newRow("passfile missing") << Named::Same << QByteArray() << File::Missing << QString() << none << askSet;
}

// Every password file case goes through the client library's own reader (PGPASSFILE).
void tst_Passwords::passwordGoesOnlyWhereSent()
{
    QFETCH(Named, named);
    QFETCH(QByteArray, password);
    QFETCH(File, file);
    QFETCH(QString, fileText);
    QFETCH(QByteArrayList, received);
    QFETCH(QString, message);

    FakePgServer server;
    const QString user = UniqueUser();
    QTemporaryDir dir;
    // Replaced by /dev/zero for Device and cleared for None. For Missing it names a file that is
    // never created.
    QString path = dir.filePath(QStringLiteral("pgpass"));
    switch (file) {
    case File::None:
        path.clear();
        break;
    case File::Private:
    case File::GroupReadable:
    case File::Huge: {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        QString text = fileText;
        // The placeholders can be filled only now, once the fake's port and the unique user are
        // known; Huge ignores this text.
        text.replace(QStringLiteral("%PORT%"), QString::number(server.Port())).replace(QStringLiteral("%USER%"), user);
        f.write(file == File::Huge ? QByteArray(100 * 1024, '#') + "\n*:*:*:*:pw-file\n" : text.toUtf8());
        f.close();
        // 0640 gives the group read access, which makes the client library pass the file over.
        // Every other written case is owner-only.
        QVERIFY(::chmod(QFile::encodeName(path).constData(), file == File::GroupReadable ? 0640 : 0600) == 0);
        break;
    }
    case File::Fifo:
        // Created owner-only, so only its file type makes the client library pass it over.
        QVERIFY(::mkfifo(QFile::encodeName(path).constData(), 0600) == 0);
        break;
    case File::Device:
        path = QStringLiteral("/dev/zero");
        break;
    case File::Missing:
        break;
    }
    // The password variable, and PGPASSFILE set to this path, which is empty for None.
    PasswordEnvironment env(password, QFile::encodeName(path));

    const QString target = server.Url(user);
    switch (named) {
    case Named::None:
        break;
    case Named::Same:
        vcat::data::NameServer(target);
        break;
    case Named::OtherPort:
        // Same host and user, but the next port number.
        vcat::data::NameServer(QStringLiteral("postgresql://%1@127.0.0.1:%2/books").arg(user).arg(server.Port() + 1));
        break;
    case Named::OtherUser:
        vcat::data::NameServer(server.Url(user + QStringLiteral("x")));
        break;
    }

    // The opened address is the fake's own in every row; only what was named changes.
    const DataError e = ErrorFrom([&] { SqlDatabase::Open(target); });
    QCOMPARE(e.Number(), Err::ConnectionLost);
    QCOMPARE(server.Passwords(), received);
    if (!message.isEmpty())
        QVERIFY2(e.Description().contains(message), qPrintable(e.Description()));
    // A file the client library passes over (a FIFO, a device) is never waited on.
    QCOMPARE(server.Startups(), 1);
    // No known secret may appear in the description or the detail, whether or not it was sent.
    for (const QByteArray &secret : {QByteArray("pw-env"), QByteArray("pw-file"), QByteArray("pw-wild")}) {
        QVERIFY(!e.Description().contains(QString::fromUtf8(secret)));
        QVERIFY(!vcat::DataErrorDetail(e).contains(QString::fromUtf8(secret)));
    }
}

// Each of the three client library sources, once with the fake named and once without.
void tst_Passwords::clientSourcesServeOnlyTheNamedServer_data()
{
    QTest::addColumn<ClientSource>("source");
    QTest::addColumn<bool>("named");
    QTest::addColumn<QByteArrayList>("received");

    const QByteArrayList none;
    const QByteArrayList sent{"pw-libpq"};
    QTest::newRow("PGPASSWORD, stored address") << ClientSource::Variable << false << none;
    QTest::newRow("PGPASSFILE, stored address") << ClientSource::PassFile << false << none;
    QTest::newRow("service file password, stored address") << ClientSource::ServiceFile << false << none;
    QTest::newRow("PGPASSWORD, named server") << ClientSource::Variable << true << sent;
    QTest::newRow("PGPASSFILE, named server") << ClientSource::PassFile << true << sent;
    QTest::newRow("service file password, named server") << ClientSource::ServiceFile << true << sent;
}

// PGPASSWORD, the client library's password file and a service file are the operator's too: they
// serve the server the operator named and never one that only an address stored in data names.
void tst_Passwords::clientSourcesServeOnlyTheNamedServer()
{
    QFETCH(ClientSource, source);
    QFETCH(bool, named);
    QFETCH(QByteArrayList, received);

    FakePgServer server;
    const QString user = UniqueUser();
    QTemporaryDir dir;
    // No VCAT_PG_PASSWORD and no PGPASSFILE, so each row has exactly one source.
    PasswordEnvironment env({}, {});
    switch (source) {
    case ClientSource::Variable:
        env.Set("PGPASSWORD", "pw-libpq");
        break;
    case ClientSource::PassFile: {
        const QString path = dir.filePath(QStringLiteral("pgpass"));
        QVERIFY(WritePrivateFile(path, "*:*:*:*:pw-libpq\n"));
        env.Set("PGPASSFILE", QFile::encodeName(path));
        break;
    }
    case ClientSource::ServiceFile: {
        const QString path = dir.filePath(QStringLiteral("pg_service.conf"));
        QVERIFY(WritePrivateFile(path, "[ledgers]\npassword=pw-libpq\n"));
        env.Set("PGSERVICEFILE", QFile::encodeName(path));
        // PGSERVICE selects the ledgers entry, which carries the password.
        env.Set("PGSERVICE", "ledgers");
        break;
    }
    }
    const QString target = server.Url(user);
    if (named)
        vcat::data::NameServer(target);

    const DataError e = ErrorFrom([&] { SqlDatabase::Open(target); });
    QCOMPARE(e.Number(), Err::ConnectionLost);
    // One startup in every row: without a name the fake is still reached but gets no password.
    QCOMPARE(server.Startups(), 1);
    QCOMPARE(server.Passwords(), received);
    if (!named)
        QVERIFY2(e.Description().contains(QStringLiteral("未发送密码")), qPrintable(e.Description()));
    // Even when the password is sent, it never appears in the error detail.
    QVERIFY(!vcat::DataErrorDetail(e).contains(QStringLiteral("pw-libpq")));
}

// A namedQuery of "-" leaves nothing named, and a storedQuery of "=" opens the named address
// itself. startups is 0 where the connection keeps a TLS mode the fake cannot meet.
void tst_Passwords::storedAddressNeverWeakensTls_data()
{
    QTest::addColumn<QString>("namedQuery");  // of the address the operator named
    QTest::addColumn<QByteArray>("envMode");  // PGSSLMODE
    QTest::addColumn<bool>("listed");         // PGPASSFILE lists every server
    QTest::addColumn<QString>("storedQuery"); // of the address opened, on the same server
    QTest::addColumn<int>("startups");        // 0: the client refused the server's "no TLS"
    QTest::addColumn<QByteArrayList>("received");
    QTest::addColumn<QString>("message");

    const QByteArrayList none;
    const QByteArrayList sent{"pw-env"};
    // Rows where a stored sslmode=disable still reaches the fake expect that text in the
    // description.
    const QString withheld = QStringLiteral("sslmode=disable");
    QTest::newRow("stored disable under named require") << "?sslmode=require" << QByteArray() << false
                                                        << "?sslmode=disable" << 0 << none << QString();
    QTest::newRow("stored without mode under named require") << "?sslmode=require" << QByteArray() << false
                                                             << QString() << 0 << none << QString();
    QTest::newRow("stored require under named verify-full") << "?sslmode=verify-full" << QByteArray() << false
                                                            << "?sslmode=require" << 0 << none << QString();
    // The named address has no mode, so the client library's default applies. The fake is reached
    // once, but the weaker stored request gets no password.
    QTest::newRow("stored disable under named default") << QString() << QByteArray() << false << "?sslmode=disable" << 1
                                                        << none << withheld;
    QTest::newRow("stored disable under PGSSLMODE require") << QString() << QByteArray("require") << false
                                                            << "?sslmode=disable" << 0 << none << QString();
    QTest::newRow("stored disable, unnamed server, passfile, PGSSLMODE prefer")
        << "-" << QByteArray("prefer") << true << "?sslmode=disable" << 1 << none << withheld;
    QTest::newRow("stored disable, unnamed server, passfile, the client library's prefer")
        << "-" << QByteArray() << true << "?sslmode=disable" << 1 << none << withheld;
    QTest::newRow("stored prefer, unnamed server, passfile") << "-" << QByteArray() << true << "?sslmode=prefer" << 1
                                                             << none << QStringLiteral("未发送密码");
    // The named disable holds over PGSSLMODE require, so the stored address reaches the fake once
    // and the password is sent.
    QTest::newRow("stored without mode under named disable") << "?sslmode=disable" << QByteArray("require") << false
                                                             << QString() << 1 << sent << QString();
    QTest::newRow("named verify-full kept") << "?sslmode=verify-full" << QByteArray() << false << "=" << 0 << none
                                            << QString();
    // A stored mode stronger than the named one is kept, so require meets a fake without TLS and
    // no startup follows.
    QTest::newRow("stored stronger than named kept") << "?sslmode=disable" << QByteArray() << false
                                                     << "?sslmode=require" << 0 << none << QString();
    QTest::newRow("stored same as named") << "?sslmode=prefer" << QByteArray() << false << "?sslmode=prefer" << 1
                                          << sent << QString();
    // An unknown mode is refused before any connection, and the description names sslmode.
    QTest::newRow("unknown mode refused") << QString() << QByteArray() << false << "?sslmode=none" << 0 << none
                                          << QStringLiteral("sslmode");
}

// The operator named the settings database with a TLS mode (or set PGSSLMODE); an address read
// from the ledger for the same server asks for less. The connection keeps the operator's mode,
// and a stored address that asked for less gets no password.
void tst_Passwords::storedAddressNeverWeakensTls()
{
    QFETCH(QString, namedQuery);
    QFETCH(QByteArray, envMode);
    QFETCH(bool, listed);
    QFETCH(QString, storedQuery);
    QFETCH(int, startups);
    QFETCH(QByteArrayList, received);
    QFETCH(QString, message);

    FakePgServer server;
    const QString user = UniqueUser();
    QTemporaryDir dir;
    const QString passFile = dir.filePath(QStringLiteral("pgpass"));
    if (listed)
        QVERIFY(WritePrivateFile(passFile, "*:*:*:*:pw-env\n"));
    // The password variable is always pw-env; PGPASSFILE is set only for listed rows, where its
    // catch-all line would match any server.
    PasswordEnvironment env("pw-env", listed ? QFile::encodeName(passFile) : QByteArray());
    env.Set("PGSSLMODE", envMode);
    const QString named = Address(server, user, QStringLiteral("settings"), namedQuery);
    // "-" names nothing, so the stored address has no operator-named server to match.
    if (namedQuery != QLatin1String("-"))
        vcat::data::NameServer(named);
    // "=": the named address itself.
    const QString stored = storedQuery == QLatin1String("=")
        ? named
        : Address(server, user, QStringLiteral("ledger"), storedQuery);

    // The named and stored addresses differ only in database and query, so both lead to the same
    // server.
    const DataError e = ErrorFrom([&] { SqlDatabase::Open(stored); });
    QCOMPARE(e.Number(), Err::ConnectionLost);
    QCOMPARE(server.Startups(), startups);
    QCOMPARE(server.Passwords(), received);
    if (!message.isEmpty())
        QVERIFY2(e.Description().contains(message), qPrintable(e.Description()));
    QVERIFY(!vcat::DataErrorDetail(e).contains(QStringLiteral("pw-env")));
}

void tst_Passwords::namedServerIsTheResolvedOne_data()
{
    // %H% is the fake server's loopback address (it listens on 5432, the client library's
    // default port), %U% the case's user, %ME% the account the test runs as. Nothing listens on
    // 55601: the server the operator named there is never reached.
    QTest::addColumn<QByteArrayList>("environment"); // NAME=value
    QTest::addColumn<QString>("named");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<bool>("sameServer"); // the stored address reaches the named server
    QTest::addColumn<int>("startups");    // at the fake (0: the address leads elsewhere); -1: not opened
    QTest::addColumn<QByteArrayList>("received");

    const QByteArrayList none;
    const QByteArrayList sent{"pw-env"};
    // led1 gives the fake's host without a port, which leaves the port to the default or to
    // PGPORT. fake spells out port 5432.
    const QString led1 = QStringLiteral("postgresql://%U%@%H%/led1");
    const QString fake = QStringLiteral("postgresql://%U%@%H%:5432/ledger");
    // With PGPORT at 55601, the named address without a port resolves to 55601, so the stored
    // :5432 is another server.
    QTest::newRow("PGPORT: the named address without a port is another server")
        << QByteArrayList{"PGPORT=55601"} << led1 << fake << false << 1 << none;
    QTest::newRow("PGHOST and PGPORT: the named address without a host is another server")
        << QByteArrayList{"PGHOST=%H%", "PGPORT=55601"} << "postgresql://%U%@/led1" << "postgresql://%U%@:5432/ledger"
        << false << 1 << none;
    // Rows with -1 are not opened; the stored address is judged only by where it resolves.
    QTest::newRow("PGPORT: stored localhost:5432 against a named address without a host")
        << QByteArrayList{"PGHOST=localhost", "PGPORT=55601"} << "postgresql://%U%@/led1"
        << "postgresql://%U%@localhost:5432/ledger" << false << -1 << none;
    QTest::newRow("PGPORT: stored localhost:5432 against named 127.0.0.1")
        << QByteArrayList{"PGPORT=55601"} << "postgresql://%U%@127.0.0.1/led1"
        << "postgresql://%U%@localhost:5432/ledger" << false << -1 << none;
    // The named address takes its user from PGUSER, while the stored one names the account the
    // test runs as.
    QTest::newRow("PGUSER: the stored address's user is another")
        << QByteArrayList{"PGUSER=%U%"} << "postgresql://%H%/led1" << "postgresql://%ME%@%H%:5432/ledger" << false << 1
        << none;
    QTest::newRow("service: its port comes from PGPORT")
        << QByteArrayList{"PGPORT=55601"} << "service=portless" << fake << false << 1 << none;
    QTest::newRow("the named server spelled out") << QByteArrayList{} << led1 << fake << true << 1 << sent;
    QTest::newRow("PGPORT names the default port") << QByteArrayList{"PGPORT=5432"} << led1 << fake << true << 1 << sent;
    QTest::newRow("PGHOST: the named address without a host")
        << QByteArrayList{"PGHOST=%H%"} << "postgresql://%U%@/led1" << fake << true << 1 << sent;
    QTest::newRow("PGPORT: stored without a port as well")
        << QByteArrayList{"PGPORT=55601"} << led1 << "postgresql://%U%@%H%/ledger" << true << -1 << none;
    QTest::newRow("PGUSER: the stored address names that user")
        << QByteArrayList{"PGUSER=%U%"} << "postgresql://%H%/led1" << fake << true << 1 << sent;
    // PGHOSTADDR applies to both addresses, so the same .invalid host name reaches the same
    // address.
    QTest::newRow("PGHOSTADDR: the same name reaches the same address")
        << QByteArrayList{"PGHOSTADDR=%H%"} << "postgresql://%U%@ledgers.invalid/led1"
        << "postgresql://%U%@ledgers.invalid:5432/ledger" << true << 1 << sent;
    QTest::newRow("service: the server it names")
        << QByteArrayList{} << "service=fake" << fake << true << 1 << sent;
    // The operator's TLS mode holds for the server however a stored address spells it: the
    // fake offers no TLS, so a connection that keeps "require" never starts up.
    QTest::newRow("PGHOST: TLS of the named address without a host")
        << QByteArrayList{"PGHOST=%H%"} << "postgresql://%U%@/led1?sslmode=require" << fake << true << 0 << none;
    // The query's host, hostaddr and port count as the client library reads them: %D% is a
    // folder without a socket, %H2% a loopback address where nothing listens.
    QTest::newRow("query host: a stored address's socket folder is another server")
        << QByteArrayList{} << led1 << "postgresql://%U%@%H%:5432/ledger?host=%D%" << false << 0 << none;
    QTest::newRow("query port: a stored address's other port is another server")
        << QByteArrayList{} << led1 << "postgresql://%U%@%H%/ledger?port=55601" << false << 0 << none;
    QTest::newRow("query hostaddr: a stored address's other address is another server")
        << QByteArrayList{} << led1 << "postgresql://%U%@%H%:5432/ledger?hostaddr=%H2%" << false << 0 << none;
    // port=55601 in the named query makes the named server 55601, not the 5432 the stored address
    // spells.
    QTest::newRow("query port: the named address's port is not the stored default")
        << QByteArrayList{} << "postgresql://%U%@%H%/led1?port=55601" << fake << false << 1 << none;
    // The named hostaddr belongs to the named address only, so a stored address with that host
    // name but no hostaddr is another server.
    QTest::newRow("query hostaddr: the named one's address under the same name only")
        << QByteArrayList{} << "postgresql://%U%@ledgers.invalid/led1?hostaddr=%H%" << fake << false << 1 << none;
    QTest::newRow("query host: a stored address reaching the named server")
        << QByteArrayList{} << led1 << "postgresql://%U%@/ledger?host=%H%&port=5432" << true << 1 << sent;
    QTest::newRow("query host: it wins over the address's host")
        << QByteArrayList{} << led1 << "postgresql://%U%@ledgers.invalid:5432/ledger?host=%H%" << true << 1 << sent;
    QTest::newRow("query host: the named address gives it")
        << QByteArrayList{} << "postgresql://%U%@/led1?host=%H%" << fake << true << 1 << sent;
    QTest::newRow("query hostaddr: the same name reaches the same address")
        << QByteArrayList{} << "postgresql://%U%@ledgers.invalid/led1?hostaddr=%H%"
        << "postgresql://%U%@ledgers.invalid:5432/ledger?hostaddr=%H%" << true << 1 << sent;
}

// The server the operator named is the one the client library reaches with the command line's
// address and the environment together; a stored address gets a password only when it resolves
// to the same host, hostaddr, port and user.
void tst_Passwords::namedServerIsTheResolvedOne()
{
    QFETCH(QByteArrayList, environment);
    QFETCH(QString, named);
    QFETCH(QString, stored);
    QFETCH(bool, sameServer);
    QFETCH(int, startups);
    QFETCH(QByteArrayList, received);

    // A loopback address of its own, so that the default port is free whatever runs here.
    QRandomGenerator &random = *QRandomGenerator::global();
    // Draws addresses of the form 127.a.b.c, with a and c in 1..254 and b in 0..255.
    const auto loopback = [&random] {
        return QStringLiteral("127.%1.%2.%3").arg(random.bounded(1, 255)).arg(random.bounded(0, 256)).arg(random.bounded(1, 255));
    };
    const QString host = loopback();
    QString elsewhere = loopback();
    // Redraws until the two differ, so the query-hostaddr rows really point away from the fake.
    while (elsewhere == host)
        elsewhere = loopback();
    FakePgServer server(host, 5432);
    // The fake must actually hold 5432, the port every default in these rows relies on.
    QCOMPARE(server.Port(), 5432);
    const QString user = UniqueUser();
    // The effective user's account name fills %ME%; it is the user the client library takes when
    // none is given.
    const passwd *me = ::getpwuid(::geteuid());
    QVERIFY(me);
    QTemporaryDir dir;
    const auto fill = [&](QString text) {
        return text.replace(QStringLiteral("%H%"), host)
            .replace(QStringLiteral("%H2%"), elsewhere)
            .replace(QStringLiteral("%D%"), dir.path())
            .replace(QStringLiteral("%U%"), user)
            .replace(QStringLiteral("%ME%"), QString::fromLocal8Bit(me->pw_name));
    };
    const QString services = dir.filePath(QStringLiteral("pg_service.conf"));
    // portless gives a host, user and database but no port, so PGPORT decides it; fake names port
    // 5432.
    QVERIFY(WritePrivateFile(services, fill(QStringLiteral("[portless]\nhost=%H%\nuser=%U%\ndbname=books\n"
                                                           "[fake]\nhost=%H%\nport=5432\nuser=%U%\ndbname=books\n"))
                                           .toUtf8()));
    // Only the password variable is set up front; the service file and the row's variables follow.
    PasswordEnvironment env("pw-env");
    env.Set("PGSERVICEFILE", QFile::encodeName(services));
    for (const QByteArray &variable : environment) {
        // Each entry is split at its first '=', and its value's placeholders are filled before it
        // is set.
        const qsizetype eq = variable.indexOf('=');
        env.Set(variable.left(eq).constData(), fill(QString::fromUtf8(variable.mid(eq + 1))).toUtf8());
    }
    // The server is named only after the row's variables are in place, since it is resolved
    // together with the environment.
    vcat::data::NameServer(fill(named));

    // A row with -1 skips the open.
    if (startups >= 0) {
        const DataError e = ErrorFrom([&] { SqlDatabase::Open(fill(stored)); });
        QCOMPARE(e.Number(), Err::ConnectionLost);
        QCOMPARE(server.Passwords(), received);
        QCOMPARE(server.Startups(), startups);
        // The not-sent marker is checked only when the fake was reached by an address that is not
        // the named server.
        if (!sameServer && startups > 0)
            QVERIFY2(e.Description().contains(QStringLiteral("未发送密码")), qPrintable(e.Description()));
    }
    // Whether the fake can be reached or not, the stored address is judged by where it leads.
    const vcat::data::ConnectionUrl where = vcat::data::ConnectionUrl::Parse(fill(stored));
    // Whatever the open did, IsNamedServer and AccessFor must agree with the row. Client library
    // sources are allowed exactly when the stored address is the named server.
    QCOMPARE(vcat::data::IsNamedServer(where), sameServer);
    QCOMPARE(vcat::data::AccessFor(where).clientSources, sameServer);
}

// read joins host, hostaddr, port, user and database with '|', leaving a field empty when it is
// absent. An empty read means Parse must refuse the address with the message text.
void tst_Passwords::addressReadAsTheClientLibraryReadsIt_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("read"); // host|hostaddr|port|user|database; empty: refused
    QTest::addColumn<QString>("message");

    // The query's host and port override the authority's, and hostaddr is kept alongside host.
    QTest::newRow("query host, hostaddr and port win") << "postgresql://u@db1:5432/books?host=db2&hostaddr=10.0.0.7&port=6000"
                                                       << "db2|10.0.0.7|6000|u|books" << QString();
    QTest::newRow("query user and dbname win") << "postgresql://u@db1/books?user=v&dbname=ledger"
                                               << "db1|||v|ledger" << QString();
    // A percent-encoded socket folder is decoded.
    QTest::newRow("socket folder") << "postgresql://u@/books?host=%2Fvar%2Frun%2Fpostgresql"
                                   << "/var/run/postgresql|||u|books" << QString();
    QTest::newRow("socket folder with a space and an ampersand") << "postgres://u@/books?host=/tmp/a%20b%26c"
                                                                 << "/tmp/a b&c|||u|books" << QString();
    // 0:0::1 reads back as ::1.
    QTest::newRow("IPv6 hostaddr") << "postgresql://u@db1/books?hostaddr=0:0::1" << "db1|::1||u|books" << QString();
    QTest::newRow("scheme in capitals") << "POSTGRESQL://u@db1/books?port=6000" << "db1||6000|u|books" << QString();
    // A password in the address is refused, and the description must not repeat it.
    QTest::newRow("password in the query") << "postgresql://u@db1/books?password=secret" << QString()
                                           << QStringLiteral("不得含密码");
    QTest::newRow("parameter that is not taken") << "postgresql://u@db1/books?application_name=x" << QString()
                                                 << QStringLiteral("application_name");
    QTest::newRow("parameter the client library does not know") << "postgresql://u@db1/books?colour=red" << QString()
                                                                << QStringLiteral("地址格式不对");
    // Lists of hosts or ports are refused, so that one address names one server.
    QTest::newRow("list of hosts") << "postgresql://u@db1/books?host=db1,db2" << QString()
                                   << QStringLiteral("一台服务器");
    QTest::newRow("list of ports") << "postgresql://u@db1/books?port=5432,5433" << QString()
                                   << QStringLiteral("一台服务器");
    QTest::newRow("hostaddr a name") << "postgresql://u@db1/books?hostaddr=db2" << QString()
                                     << QStringLiteral("hostaddr");
    QTest::newRow("port not a number") << "postgresql://u@db1/books?port=x" << QString() << QStringLiteral("端口");
}

// An address means what it means to the client library: the query's host, hostaddr and port
// choose the server, and what the connection would not follow is refused, never passed over.
void tst_Passwords::addressReadAsTheClientLibraryReadsIt()
{
    QFETCH(QString, address);
    QFETCH(QString, read);
    QFETCH(QString, message);
    // No password is set in the environment; parsing needs none.
    PasswordEnvironment env({});

    if (read.isEmpty()) {
        const DataError e = ErrorFrom([&] { vcat::data::ConnectionUrl::Parse(address); });
        QCOMPARE(e.Number(), Err::ConnectionLost);
        QVERIFY2(e.Description().contains(message), qPrintable(e.Description()));
        QVERIFY(!e.Description().contains(QStringLiteral("secret")));
        return;
    }
    const auto text = [](const vcat::data::ConnectionUrl &u) {
        // A port of 0 or less is shown as an empty field, matching the read column.
        return QStringList{u.host, u.hostAddr, u.port > 0 ? QString::number(u.port) : QString(), u.user, u.databaseName}
            .join(QLatin1Char('|'));
    };
    const vcat::data::ConnectionUrl url = vcat::data::ConnectionUrl::Parse(address);
    QCOMPARE(text(url), read);
    // The address shown reads back as the same server.
    QCOMPARE(text(vcat::data::ConnectionUrl::Parse(url.Display())), read);
}

QTEST_GUILESS_MAIN(tst_Passwords)
#include "tst_passwords.moc"
