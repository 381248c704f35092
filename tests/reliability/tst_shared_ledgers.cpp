#include "CategoryStore.h"
#include "FakeLedgerService.h"
#include "LedgerSchema.h"
#include "basVcat.h"
#include "SqlDatabase.h"
#include "TestDatabases.h"

#include <QDeadlineTimer>
#include <QProcess>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <QTest>

using namespace vcat;
using data::Engine;
using data::SqlDatabase;

namespace {

// A ledger with three categories, their codes and vouchers, that other processes can open.
struct SharedLedger {
    explicit SharedLedger(Engine engine) : db(test::NewTestDatabase(engine))
    {
        ledger::CreateLedgerSchema(*db);
        for (const char *code : {"1001", "1002"})
            db->Execute(QStringLiteral("insert into GL_chart (ccode, cname, igrade, bleaf) values (?, ?, 1, 1)"),
                        {QString::fromLatin1(code), QString::fromLatin1(code)});
        const QStringList signs{QStringLiteral("记"), QStringLiteral("收"), QStringLiteral("付")};
        for (int i = 0; i < signs.size(); ++i) {
            db->Execute(QStringLiteral("insert into dsign (csign, isignseq, ctext, itype) values (?, ?, ?, 0)"),
                        {signs.at(i), i + 1, signs.at(i) + QStringLiteral("款凭证")});
            db->Execute(QStringLiteral("insert into GL_accvouch (iperiod, ino_id, inid, csign, isignseq, ccode) "
                                       "values (1, ?, 1, ?, ?, '1001')"),
                        {i + 1, signs.at(i), i + 1});
        }
        db->Execute(QStringLiteral("insert into dsigns (csign, ccode) values (?, '1001')"), {signs.at(1)});
        url = test::TestDatabaseUrl(*db);
    }

    // Everything the category tables and the vouchers hold, read through a connection opened
    // afresh, as the next operator would.
    QStringList Snapshot() const
    {
        auto again = SqlDatabase::Open(url);
        QStringList all;
        const QStringList selects{
            QStringLiteral("select csign || '|' || cast(isignseq as varchar(12)) || '|' || ctext from dsign order by csign"),
            QStringLiteral("select csign || '|' || ccode from dsigns order by csign, ccode"),
            QStringLiteral("select csign || '|' || cast(isignseq as varchar(12)) from GL_accvouch order by ino_id")};
        for (const QString &select : selects) {
            QSqlQuery q(again->Connection());
            if (!q.exec(select))
                qFatal("%s: %s", qPrintable(select), qPrintable(q.lastError().text()));
            while (q.next())
                all.append(q.value(0).toString());
        }
        return all;
    }

    std::shared_ptr<SqlDatabase> db;
    QString url;
};

// Points the component's storage at the ledger for as long as it lives.
struct StorageOn {
    explicit StorageOn(const std::shared_ptr<SqlDatabase> &db)
    {
        auto fake = std::make_shared<test::FakeLedgerService>();
        fake->database = db;
        fake->workspace = db;
        basVcat::SetLedger(fake);
    }
    ~StorageOn()
    {
        basVcat::rsDsign().reset();
        basVcat::rsDsigns().reset();
        basVcat::SetLedger(nullptr);
    }
};

// Voucher lines whose order copy differs from their category's position, and all lines.
struct VoucherOrder {
    qlonglong wrong = -1;
    qlonglong lines = -1;
};

VoucherOrder ReadVoucherOrder(const QString &url)
{
    auto again = SqlDatabase::Open(url);
    return {again->QueryValue(QStringLiteral("select count(*) from GL_accvouch v left join dsign d on d.cSign=v.csign "
                                             "where d.isignseq is null or v.isignseq is null "
                                             "or v.isignseq<>d.isignseq")).toLongLong(),
            again->QueryValue(QStringLiteral("select count(*) from GL_accvouch")).toLongLong()};
}

// Waits for the next line of a helper process; empty once it has ended without one.
QByteArray NextLine(QProcess &p)
{
    while (!p.canReadLine()) {
        if (!p.waitForReadyRead(60000))
            return p.canReadLine() ? p.readLine() : QByteArray();
    }
    return p.readLine();
}

// Waits until another connection of the ledger waits for a lock (PostgreSQL), or gives the
// other side a second inside its busy wait (SQLite, which cannot tell). False if it never did.
bool WaitsForALock(const QString &url, Engine engine, QProcess &other)
{
    if (engine == Engine::Sqlite)
        return !other.waitForFinished(1000);
    auto watcher = SqlDatabase::Open(url);
    QDeadlineTimer patience(60000);
    while (!other.waitForFinished(20) && !patience.hasExpired()) {
        if (watcher->QueryValue(QStringLiteral("select count(*) from pg_stat_activity where datname=current_database() "
                                               "and wait_event_type='Lock'")).toInt() > 0)
            return true;
    }
    return false;
}

// True once the process has ended, also when an earlier wait already saw it end.
bool Ended(QProcess &p)
{
    return p.state() == QProcess::NotRunning || p.waitForFinished(60000);
}

struct Run {
    bool killed = false;
    QString output;
};

Run RunCrasher(const QString &url, const QString &work, int killAt)
{
    QProcess p;
    p.start(QStringLiteral(CRASHER_PATH), {url, work, QString::number(killAt)});
    if (!p.waitForFinished(60000))
        qFatal("crasher did not finish");
    return {p.exitStatus() == QProcess::CrashExit, QString::fromUtf8(p.readAllStandardOutput())};
}

} // namespace

// Several operators and crashed processes on one ledger.
// A process killed with SIGKILL at every point of a row save and of a renumbering: the ledger
// opens again and holds all of the work or none of it.
class TestSharedLedgers : public QObject {
    Q_OBJECT

private slots:
    void killedMidWork_data();
    void killedMidWork();
    void sameSignSavedTwiceAtOnce_data();
    void sameSignSavedTwiceAtOnce();
    void putIntoUseBeforeDelete_data();
    void putIntoUseBeforeDelete();
    void renumberingWhileVouchersAreBooked_data();
    void renumberingWhileVouchersAreBooked();
    void renumberingMeetsABookingInProgress_data();
    void renumberingMeetsABookingInProgress();
    void ruleSavedWhileBooking_data();
    void ruleSavedWhileBooking();
    void sameNumberBookedAtOnce_data();
    void sameNumberBookedAtOnce();
};

void TestSharedLedgers::killedMidWork_data()
{
    QTest::addColumn<Engine>("engine");
    QTest::addColumn<QString>("work");
    for (Engine engine : test::TestEngines()) {
        for (const char *work : {"save", "order"}) {
            const QByteArray name = test::EngineName(engine).toUtf8() + ": " + work;
            QTest::newRow(name.constData()) << engine << QString::fromLatin1(work);
        }
    }
}

void TestSharedLedgers::killedMidWork()
{
    QFETCH(Engine, engine);
    QFETCH(QString, work);
    VCAT_REQUIRE_ENGINE(engine);

    // The whole work, uninterrupted, on a ledger of its own: what "all" looks like.
    SharedLedger whole(engine);
    const QStringList none = whole.Snapshot();
    const Run full = RunCrasher(whole.url, work, 0);
    QVERIFY2(!full.killed && full.output.endsWith(QLatin1String("done\n")), qPrintable(full.output));
    const int calls = full.output.section(QLatin1Char('\n'), 0, 0).section(QLatin1Char(' '), 1).toInt();
    QVERIFY2(calls > 2, qPrintable(full.output));
    const QStringList all = whole.Snapshot();
    QVERIFY(all != none);

    // Killed before each call reaches the database: nothing of it stays. Killed after the
    // last one: all of it does.
    for (int killAt = 1; killAt <= calls + 1; ++killAt) {
        SharedLedger ledger(engine);
        const Run run = RunCrasher(ledger.url, work, killAt);
        QVERIFY2(run.killed, qPrintable(QStringLiteral("kill at %1: %2").arg(killAt).arg(run.output)));
        const QStringList after = ledger.Snapshot();
        if (killAt <= calls)
            QCOMPARE(after, none);
        else
            QCOMPARE(after, all);
    }
}

void TestSharedLedgers::sameSignSavedTwiceAtOnce_data()
{
    QTest::addColumn<Engine>("engine");
    for (Engine engine : test::TestEngines())
        QTest::newRow(test::EngineName(engine).toUtf8().constData()) << engine;
}

// Two operators save a new category with the same sign at once: the first holds its transaction
// open until the second has started; exactly one row is stored, the other save is refused with
// its number and rolled back, so its codes are not written twice.
void TestSharedLedgers::sameSignSavedTwiceAtOnce()
{
    QFETCH(Engine, engine);
    VCAT_REQUIRE_ENGINE(engine);
    SharedLedger ledger(engine);

    QProcess first;
    first.start(QStringLiteral(CRASHER_PATH), {ledger.url, QStringLiteral("save"), QStringLiteral("hold")});
    QVERIFY(first.waitForStarted());
    while (!first.canReadLine())
        QVERIFY2(first.waitForReadyRead(60000), "first save never got ready");
    QCOMPARE(first.readLine(), QByteArray("ready\n"));

    QProcess second;
    second.start(QStringLiteral(CRASHER_PATH), {ledger.url, QStringLiteral("save"), QStringLiteral("0")});
    QVERIFY(second.waitForStarted());
    first.write("commit\n");
    first.closeWriteChannel();
    QVERIFY(first.waitForFinished(60000));
    QVERIFY(second.waitForFinished(60000));

    const QStringList outcomes{QString::fromUtf8(first.readAllStandardOutput()).section(QLatin1Char('\n'), 1, 1),
                               QString::fromUtf8(second.readAllStandardOutput()).section(QLatin1Char('\n'), 1, 1)};
    QCOMPARE(outcomes.count(QStringLiteral("done")), 1);
    const QString refused = outcomes.at(outcomes.at(0) == QLatin1String("done") ? 1 : 0);
    QVERIFY2(QRegularExpression(QStringLiteral("^refused ([1-9]\\d*) \\1 \\S")).match(refused).hasMatch(),
             qPrintable(refused));

    const QStringList all = ledger.Snapshot();
    QCOMPARE(all.filter(QRegularExpression(QStringLiteral("^转\\|"))),
             QStringList({QStringLiteral("转|4|转账凭证"), QStringLiteral("转|1001"), QStringLiteral("转|1002")}));
}

void TestSharedLedgers::putIntoUseBeforeDelete_data()
{
    QTest::addColumn<Engine>("engine");
    QTest::addColumn<bool>("usedMeanwhile");
    for (Engine engine : test::TestEngines()) {
        const QByteArray name = test::EngineName(engine).toUtf8();
        QTest::newRow((name + ": used by another operator after the check").constData()) << engine << true;
        QTest::newRow((name + ": nobody uses it").constData()) << engine << false;
    }
}

// The in-use check passes, then another operator's connection books a voucher under the
// category before the delete runs: the delete is refused with 3200 and nothing changes.
void TestSharedLedgers::putIntoUseBeforeDelete()
{
    QFETCH(Engine, engine);
    QFETCH(bool, usedMeanwhile);
    VCAT_REQUIRE_ENGINE(engine);
    SharedLedger ledger(engine);
    const QString sign = QStringLiteral("转");
    ledger.db->Execute(QStringLiteral("insert into dsign (csign, isignseq, ctext, itype) values (?, 4, ?, 3)"),
                       {sign, QStringLiteral("转账凭证")});
    ledger.db->Execute(QStringLiteral("insert into dsigns (csign, ccode) values (?, '1002')"), {sign});

    auto fake = std::make_shared<test::FakeLedgerService>();
    fake->database = ledger.db;
    fake->workspace = ledger.db;
    basVcat::SetLedger(fake);
    QVERIFY(CategoryStore::IsCategoryUsed(sign).isEmpty());

    if (usedMeanwhile) {
        auto other = SqlDatabase::Open(ledger.url);
        other->Execute(QStringLiteral("insert into GL_accvouch (iperiod, ino_id, inid, csign, isignseq, ccode) "
                                      "values (1, 9, 1, ?, 4, '1002')"),
                       {sign});
    }
    const QStringList before = ledger.Snapshot();
    const int number = CategoryStore::DeleteCategorySign(sign);
    basVcat::rsDsign().reset();
    basVcat::SetLedger(nullptr);

    const QStringList after = ledger.Snapshot();
    if (usedMeanwhile) {
        QCOMPARE(number, 3200);
        QCOMPARE(after, before);
    } else {
        QCOMPARE(number, 0);
        QVERIFY(!after.contains(QStringLiteral("转|4|转账凭证")));
        // The codes go with the category.
        QVERIFY(!after.contains(QStringLiteral("转|1002")));
    }
}

void TestSharedLedgers::renumberingWhileVouchersAreBooked_data()
{
    sameSignSavedTwiceAtOnce_data();
}

// Another operator books vouchers in a loop while the categories are renumbered again and
// again: after each renumbering every voucher line that the ledger holds carries its
// category's position, also the lines booked while the renumbering ran.
void TestSharedLedgers::renumberingWhileVouchersAreBooked()
{
    QFETCH(Engine, engine);
    VCAT_REQUIRE_ENGINE(engine);
    SharedLedger ledger(engine);
    auto checker = SqlDatabase::Open(ledger.url);

    QProcess writer;
    writer.start(QStringLiteral(VOUCHER_WRITER_PATH), {ledger.url, QStringLiteral("loop")});
    QVERIFY(writer.waitForStarted());
    int booked = 0;
    // The number of the next "booked N" line of the writer; 0 once it has ended.
    auto nextBooked = [&writer]() {
        const QByteArray line = NextLine(writer);
        return line.startsWith("booked ") ? line.mid(7).trimmed().toInt() : 0;
    };
    QCOMPARE(booked = nextBooked(), 1);

    // Each rotation moves every category.
    const QList<QStringList> rotations{{QStringLiteral("收"), QStringLiteral("付"), QStringLiteral("记")},
                                       {QStringLiteral("付"), QStringLiteral("记"), QStringLiteral("收")},
                                       {QStringLiteral("记"), QStringLiteral("收"), QStringLiteral("付")}};
    const int renumberings = 100;
    {
        StorageOn storage(ledger.db);
        for (int r = 0; r < renumberings; ++r) {
            CategoryStore::SaveOrder(rotations.at(r % rotations.size()));
            // What the writer had reported by the end of the renumbering; the booking after
            // that one started once the renumbering was over, so the one that may have
            // overlapped it has been committed when its successor reports.
            writer.waitForReadyRead(0);
            while (writer.canReadLine())
                booked = QByteArray(writer.readLine()).mid(7).trimmed().toInt();
            const int overlapped = booked + 1;
            while (booked < overlapped + 1) {
                const int next = nextBooked();
                QVERIFY2(next > booked, qPrintable(QString::fromUtf8(writer.readAllStandardError())));
                booked = next;
            }
            const qlonglong wrong = checker->QueryValue(
                QStringLiteral("select count(*) from GL_accvouch v left join dsign d on d.cSign=v.csign "
                               "where d.isignseq is null or v.isignseq is null or v.isignseq<>d.isignseq")).toLongLong();
            QVERIFY2(wrong == 0, qPrintable(QStringLiteral("renumbering %1: %2 lines keep an old position")
                                                .arg(r + 1).arg(wrong)));
        }
    }
    writer.write("stop\n");
    writer.closeWriteChannel();
    QVERIFY(Ended(writer));
    while (writer.canReadLine())
        booked = QByteArray(writer.readLine()).mid(7).trimmed().toInt();
    QCOMPARE(writer.exitCode(), 0);

    const VoucherOrder order = ReadVoucherOrder(ledger.url);
    QCOMPARE(order.lines, qlonglong(3 + 2 * booked));
    QCOMPARE(order.wrong, 0);
}

void TestSharedLedgers::renumberingMeetsABookingInProgress_data()
{
    sameSignSavedTwiceAtOnce_data();
}

// A booking has read its category's position and not yet written its lines when the
// renumbering starts: the renumbering waits for it (or it waits for the renumbering), and
// the voucher ends with the new position.
void TestSharedLedgers::renumberingMeetsABookingInProgress()
{
    QFETCH(Engine, engine);
    VCAT_REQUIRE_ENGINE(engine);
    SharedLedger ledger(engine);

    QProcess writer;
    writer.start(QStringLiteral(VOUCHER_WRITER_PATH), {ledger.url, QStringLiteral("hold"), QStringLiteral("付")});
    QVERIFY(writer.waitForStarted());
    QCOMPARE(NextLine(writer), QByteArray("ready\n"));

    // 付 moves from 3 to 1.
    QProcess order;
    order.start(QStringLiteral(CRASHER_PATH), {ledger.url, QStringLiteral("order"), QStringLiteral("0")});
    QVERIFY(order.waitForStarted());
    if (engine == Engine::Postgres) {
        // Let the renumbering run until it either ends or waits for the booking's lock.
        auto watcher = SqlDatabase::Open(ledger.url);
        QDeadlineTimer patience(60000);
        while (!order.waitForFinished(20)) {
            const int waiting = watcher->QueryValue(QStringLiteral("select count(*) from pg_stat_activity "
                                                                   "where datname=current_database() "
                                                                   "and wait_event_type='Lock'")).toInt();
            if (waiting > 0)
                break;
            QVERIFY2(!patience.hasExpired(), "the renumbering neither ended nor waited");
        }
    } else {
        // SQLite serialises writers: give the renumbering a chance to end first if it could.
        order.waitForFinished(2000);
    }
    writer.write("go\n");
    writer.closeWriteChannel();
    QVERIFY(Ended(writer));
    QVERIFY(Ended(order));
    QCOMPARE(QString::fromUtf8(writer.readAll()), QStringLiteral("booked 1\n"));
    QVERIFY2(QString::fromUtf8(order.readAllStandardOutput()).endsWith(QLatin1String("\ndone\n")),
             "the renumbering did not end");

    const VoucherOrder after = ReadVoucherOrder(ledger.url);
    QCOMPARE(after.lines, qlonglong(5));
    QCOMPARE(after.wrong, 0);
    auto again = SqlDatabase::Open(ledger.url);
    QCOMPARE(again->QueryValue(QStringLiteral("select min(isignseq) from GL_accvouch where csign=?"),
                               {QStringLiteral("付")}).toInt(), 1);
}

void TestSharedLedgers::ruleSavedWhileBooking_data()
{
    QTest::addColumn<Engine>("engine");
    QTest::addColumn<bool>("ruleFirst");
    for (Engine engine : test::TestEngines()) {
        const QByteArray name = test::EngineName(engine).toUtf8();
        QTest::newRow(name + " rule saved, then booking") << engine << true;
        QTest::newRow(name + " booking, then rule saved") << engine << false;
    }
}

// 记 becomes 借方必有 1002 while a voucher debiting 1001 is booked under it. Whichever starts
// first, the other waits for it: a booking that starts while the new rule is being saved judges
// the voucher by the new rule and refuses it; a booking that had read the old rule before the
// save began keeps its voucher, and the rule is stored after it. Never a voucher booked under a
// rule that was already stored when it was judged.
void TestSharedLedgers::ruleSavedWhileBooking()
{
    QFETCH(Engine, engine);
    QFETCH(bool, ruleFirst);
    VCAT_REQUIRE_ENGINE(engine);
    SharedLedger ledger(engine);
    const QStringList ruleArgs{ledger.url, QStringLiteral("rule"), QStringLiteral("hold")};
    const QStringList bookArgs{ledger.url, QStringLiteral("hold"), QStringLiteral("记")};

    QProcess rule;
    QProcess writer;
    QProcess &first = ruleFirst ? rule : writer;
    QProcess &second = ruleFirst ? writer : rule;
    rule.setProgram(QStringLiteral(CRASHER_PATH));
    rule.setArguments(ruleArgs);
    writer.setProgram(QStringLiteral(VOUCHER_WRITER_PATH));
    writer.setArguments(bookArgs);

    first.start();
    QVERIFY(first.waitForStarted());
    QCOMPARE(NextLine(first), QByteArray("ready\n"));
    second.start();
    QVERIFY(second.waitForStarted());
    QVERIFY2(WaitsForALock(ledger.url, engine, second), "the second did not wait for the first");
    QVERIFY2(!second.canReadLine(), second.peek(200).constData());

    first.write("go\n");
    QVERIFY(first.waitForBytesWritten());
    QCOMPARE(NextLine(second), QByteArray("ready\n"));
    second.write("go\n");
    QVERIFY(second.waitForBytesWritten());
    first.closeWriteChannel();
    second.closeWriteChannel();
    QVERIFY(Ended(rule));
    QVERIFY(Ended(writer));
    QVERIFY2(QString::fromUtf8(rule.readAllStandardOutput()).endsWith(QLatin1String("\ndone\n")),
             "the rule was not saved");
    const QString booking = QString::fromUtf8(writer.readAll());

    auto again = SqlDatabase::Open(ledger.url);
    QCOMPARE(again->QueryValue(QStringLiteral("select itype from dsign where csign=?"), {QStringLiteral("记")}).toInt(), 1);
    const qlonglong booked =
        again->QueryValue(QStringLiteral("select count(*) from GL_accvouch where csign=? and ino_id=99"), {QStringLiteral("记")})
            .toLongLong();
    if (ruleFirst) {
        QCOMPARE(booking, QStringLiteral("refused 记款凭证（记）：借方必有 1002，本凭证借方没有这些科目\n"));
        QCOMPARE(booked, 0);
    } else {
        QCOMPARE(booking, QStringLiteral("booked 1\n"));
        QCOMPARE(booked, 2);
    }
}

void TestSharedLedgers::sameNumberBookedAtOnce_data()
{
    QTest::addColumn<Engine>("engine");
    for (Engine engine : test::TestEngines())
        QTest::newRow(test::EngineName(engine).toUtf8().constData()) << engine;
}

// Two operators book 记 99 of period 1. The first has found the number free and stops before
// writing it; the second, starting then, waits for the first to end instead of finding the
// number free as well, and then refuses its voucher as already booked: the number is stored once.
void TestSharedLedgers::sameNumberBookedAtOnce()
{
    QFETCH(Engine, engine);
    VCAT_REQUIRE_ENGINE(engine);
    SharedLedger ledger(engine);
    const QStringList args{ledger.url, QStringLiteral("checked"), QStringLiteral("记")};

    QProcess first;
    first.start(QStringLiteral(VOUCHER_WRITER_PATH), args);
    QVERIFY(first.waitForStarted());
    QCOMPARE(NextLine(first), QByteArray("ready\n"));
    QProcess second;
    second.start(QStringLiteral(VOUCHER_WRITER_PATH), args);
    QVERIFY(second.waitForStarted());
    const bool waited = WaitsForALock(ledger.url, engine, second);
    // Let a second that found the number free go on too, so that the case ends either way.
    if (!waited && second.canReadLine())
        second.write("go\n");
    first.write("go\n");
    first.closeWriteChannel();
    second.closeWriteChannel();
    QVERIFY(Ended(first));
    QVERIFY(Ended(second));

    QCOMPARE(QString::fromUtf8(first.readAll()), QStringLiteral("booked 1\n"));
    QCOMPARE(QString::fromUtf8(second.readAll()), QStringLiteral("refused 第 1 期 记 字 99 号凭证已经记账\n"));
    QVERIFY2(waited, "the second booking did not wait for the first");
    auto again = SqlDatabase::Open(ledger.url);
    QCOMPARE(again->QueryValue(QStringLiteral("select count(*) from GL_accvouch where iperiod=1 and csign=? and ino_id=99"),
                               {QStringLiteral("记")}).toInt(),
             2);
}

QTEST_MAIN(TestSharedLedgers)
#include "tst_shared_ledgers.moc"
