#include "DataCases.h"

#include "DataError.h"
#include "SqlDatabase.h"

#include <QTemporaryFile>
#include <QTest>

#include <cstdio>
#include <unistd.h>

using vcat::DataError;
using vcat::data::Engine;
using vcat::data::SqlDatabase;
using vcat::test::ErrorFrom;
namespace Err = vcat::DataErrorNumber;

namespace {

enum class Ended { AfterTheLastStatement, BeforeTheNextStatement, WhileRowsWereRead };

QStringList g_messages;

// Whatever reaches the process's stderr (the client library writes there itself) and every
// Qt message while op runs.
QString NoiseOf(const std::function<void()> &op)
{
    QTemporaryFile file;
    if (!file.open())
        return QStringLiteral("no temporary file");
    std::fflush(stderr);
    const int saved = ::dup(2);
    ::dup2(file.handle(), 2);
    g_messages.clear();
    const QtMessageHandler previous =
        qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &m) { g_messages << m; });
    op();
    std::fflush(stderr);
    qInstallMessageHandler(previous);
    ::dup2(saved, 2);
    ::close(saved);
    file.seek(0);
    return QString::fromUtf8(file.readAll()) + g_messages.join(QLatin1Char('\n'));
}

} // namespace

Q_DECLARE_METATYPE(Ended)

// An administrator ends the program's PostgreSQL session (pg_terminate_backend) after its
// last statement, before its next one, or while a statement reads its rows. The program
// learns of it only as a failure of its own (3146) and ends without the driver or the client
// library writing anything.
class tst_EndedSession : public QObject {
    Q_OBJECT

private slots:
    void endedSessionLeavesNoNoise_data();
    void endedSessionLeavesNoNoise();
    void serverMessagesNeverReachStderr();
};

void tst_EndedSession::endedSessionLeavesNoNoise_data()
{
    QTest::addColumn<Ended>("ended");
    QTest::newRow("after the last statement, then closed") << Ended::AfterTheLastStatement;
    QTest::newRow("before a kept statement runs again") << Ended::BeforeTheNextStatement;
    QTest::newRow("while a statement prepared once reads its rows") << Ended::WhileRowsWereRead;
}

void tst_EndedSession::endedSessionLeavesNoNoise()
{
    QFETCH(Ended, ended);
    VCAT_REQUIRE_POSTGRES();
    auto db = vcat::test::NewTestDatabase(Engine::Postgres);
    auto admin = SqlDatabase::Open(vcat::test::TestPostgresUrl());
    db->Execute(QStringLiteral("CREATE TABLE lines (n integer)"));
    for (int n = 1; n <= 3; ++n)
        db->Execute(QStringLiteral("INSERT INTO lines (n) VALUES (?)"), {n});
    const QString count = QStringLiteral("SELECT COUNT(*) FROM lines WHERE n >= ?");
    QCOMPARE(db->QueryValue(count, {1}).toInt(), 3);
    auto kept = db->OpenRecordset(QStringLiteral("SELECT n FROM lines WHERE n <> ?"), vcat::dbOpenSnapshot, {2});
    const QVariant pid = db->QueryValue(QStringLiteral("SELECT pg_backend_pid()"));
    // Loaded when first read, through a statement prepared for that once; on the last case
    // the session ends itself half way through its rows.
    auto pending = db->OpenRecordsetOnUse(
        ended == Ended::WhileRowsWereRead
            ? QStringLiteral("SELECT i, CASE WHEN i = 40000 THEN pg_terminate_backend(pg_backend_pid()) END AS e "
                             "FROM generate_series(1, 50000) AS g(i) WHERE i > ?")
            : QStringLiteral("SELECT n FROM lines WHERE n > ?"),
        vcat::dbOpenSnapshot, {0});
    if (ended != Ended::WhileRowsWereRead) {
        admin->QueryValue(QStringLiteral("SELECT pg_terminate_backend(CAST(? AS integer))"), {pid});
        QTRY_VERIFY_WITH_TIMEOUT(
            admin->QueryValue(QStringLiteral("SELECT 1 FROM pg_stat_activity WHERE pid = CAST(? AS integer)"), {pid})
                .isNull(),
            30000);
    }

    const QString noise = NoiseOf([&] {
        int number = 0;
        if (ended == Ended::BeforeTheNextStatement)
            number = ErrorFrom([&] { db->QueryValue(count, {1}); }).Number();
        if (ended == Ended::WhileRowsWereRead)
            number = ErrorFrom([&] { pending->RecordCount(); }).Number();
        QCOMPARE(number, ended == Ended::AfterTheLastStatement ? 0 : Err::ConnectionLost);
        pending.reset();
        kept.reset();
        db.reset();
    });
    QCOMPARE(noise, QString());
}

// What the server says between results (the "FATAL: terminating connection" of an ended
// session can arrive so) goes through the client library's notice processor, whose default
// writes to stderr. A notice let through on purpose takes the same way.
void tst_EndedSession::serverMessagesNeverReachStderr()
{
    VCAT_REQUIRE_POSTGRES();
    auto db = SqlDatabase::Open(vcat::test::TestPostgresUrl());
    db->Execute(QStringLiteral("SET client_min_messages = notice"));
    const QString noise = NoiseOf([&] {
        db->Execute(QStringLiteral("DO $$ BEGIN RAISE NOTICE 'between results'; END $$"));
        db->Execute(QStringLiteral("DO $$ BEGIN RAISE WARNING 'between results'; END $$"));
    });
    QCOMPARE(noise, QString());
}

QTEST_GUILESS_MAIN(tst_EndedSession)
#include "tst_ended_session.moc"
