#include "ConnectPrivilege.h"
#include "LedgerInit.h"
#include "NewLedgerFile.h"
#include "LedgerFixture.h"
#include "LedgerSchema.h"

#include <QFileInfo>
#include <QtTest>

using namespace vcat;
using vcat::data::Engine;
using vcat::ledger::DemoKind;

namespace {

// Every byte of a SQLite file, or the tables of a PostgreSQL database: what must not change.
QByteArray Fingerprint(data::SqlDatabase &db, const QString &file)
{
    if (!file.isEmpty()) {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    auto rs = db.OpenRecordset(QStringLiteral("SELECT table_name FROM information_schema.tables "
                                              "WHERE table_schema = 'public' ORDER BY table_name"),
                               dbOpenSnapshot);
    QByteArray names;
    for (; !rs->Eof(); rs->MoveNext())
        names += rs->Fields(QStringLiteral("table_name")).Value.toString().toUtf8() + ',';
    // Who may connect is the database's too.
    return names + db.QueryValue(QStringLiteral("SELECT CAST(datacl AS text) FROM pg_database "
                                                "WHERE datname = current_database()"))
                       .toString()
                       .toUtf8();
}

int Count(data::SqlDatabase &db, const QString &sql, const QVariantList &params = {})
{
    return db.QueryValue(sql, params).toInt();
}

} // namespace

class tst_InitLedger : public QObject {
    Q_OBJECT

private slots:
    void createsDemo_data();
    void createsDemo();
    void populatedDemoKeepsItsRestrictionsButForTheFindings_data() { test::EngineRows(); }
    void populatedDemoKeepsItsRestrictionsButForTheFindings();
    void usedCategoryCannotBeDeleted_data() { test::EngineRows(); }
    void usedCategoryCannotBeDeleted();
    void refusesToOverwrite_data();
    void refusesToOverwrite();
    void newFileComesWholeOrNotAtAll();
    void unopenableUrl_data();
    void unopenableUrl();
};

void tst_InitLedger::createsDemo_data()
{
    test::AddEngineColumn();
    QTest::addColumn<QString>("demo");
    QTest::addColumn<int>("categories");
    for (Engine e : test::TestEngines()) {
        const QString n = test::EngineName(e) + QLatin1Char('/');
        QTest::newRow(qPrintable(n + "empty")) << e << "empty" << 0;
        QTest::newRow(qPrintable(n + "populated")) << e << "populated" << 3;
    }
}

void tst_InitLedger::createsDemo()
{
    QFETCH(Engine, engine);
    QFETCH(QString, demo);
    QFETCH(int, categories);
    VCAT_REQUIRE_ENGINE(engine);
    auto db = test::NewTestDatabase(engine);

    const ledger::InitResult result = ledger::InitDemoLedger(
        db->DisplayUrl(), demo == QLatin1String("populated") ? DemoKind::Populated : DemoKind::Empty);
    QVERIFY(result.created);
    QCOMPARE(result.where, db->DisplayUrl());
    // On PostgreSQL the summary also says what roles may do with the history and that PUBLIC
    // lost CONNECT, and it is so.
    QCOMPARE(result.summary.size(), engine == Engine::Postgres ? 6 : 4);
    if (engine == Engine::Postgres) {
        QVERIFY2(result.summary.last().contains(QStringLiteral("CONNECT")), qPrintable(result.summary.last()));
        QVERIFY(!ledger::PublicMayConnect(*db));
        QVERIFY2(result.summary.at(4).contains(QStringLiteral("dsign_history")), qPrintable(result.summary.at(4)));
        // Init ran as a superuser: the history is the vcat_history role's, in its own schema.
        // The grants as stored: PUBLIC (grantee 0) may read and add; nobody else got any.
        const QString granted = QStringLiteral(
            "SELECT string_agg(privilege_type, ',' ORDER BY privilege_type) FROM aclexplode("
            "(SELECT relacl FROM pg_class WHERE oid = to_regclass('%1'))) WHERE grantee %2");
        QCOMPARE(db->QueryValue(granted.arg(QStringLiteral("vcat_history.dsign_history"), QStringLiteral("= 0"))).toString(),
                 QStringLiteral("INSERT,SELECT"));
        QCOMPARE(db->QueryValue(granted.arg(QStringLiteral("vcat_history.dsign_history_start"), QStringLiteral("= 0")))
                     .toString(),
                 QStringLiteral("SELECT"));
        QCOMPARE(db->QueryValue(granted.arg(QStringLiteral("vcat_history.dsign_history"),
                                            QStringLiteral("NOT IN (0, (SELECT oid FROM pg_roles WHERE rolname = 'vcat_history'))")))
                     .toString(),
                 QString());
        QCOMPARE(db->QueryValue(QStringLiteral("SELECT pg_get_userbyid(relowner) FROM pg_class "
                                               "WHERE oid = to_regclass('vcat_history.dsign_history')"))
                     .toString(),
                 QStringLiteral("vcat_history"));
        QVERIFY(!db->QueryValue(QStringLiteral("SELECT rolcanlogin FROM pg_roles WHERE rolname = 'vcat_history'")).toBool());
    }
    // The history is there from the start, holding its start entry alone, marked as such.
    QCOMPARE(Count(*db, QStringLiteral("SELECT COUNT(*) FROM dsign_history")), 1);
    QCOMPARE(db->QueryValue(QStringLiteral("SELECT caction FROM dsign_history WHERE i_seq = 0")).toString(),
             QStringLiteral("起始"));
    QCOMPARE(db->QueryValue(QStringLiteral("SELECT chash FROM %1")
                                .arg(engine == Engine::Postgres ? QStringLiteral("vcat_history.dsign_history_start")
                                                                : QStringLiteral("dsign_history_start"))),
             db->QueryValue(QStringLiteral("SELECT chash FROM dsign_history WHERE i_seq = 0")));

    QVERIFY(ledger::IsLedger(*db));
    QVERIFY(ledger::IsSettingsDatabase(*db));
    const int year = QDate::currentDate().year();
    QCOMPARE(db->QueryValue(QStringLiteral("SELECT cUnitName FROM sys_accountset WHERE iYear = ?"), {year}).toString(),
             QStringLiteral("示例单位"));
    QCOMPARE(Count(*db, QStringLiteral("SELECT COUNT(*) FROM GL_period WHERE iyear = ?"), {year}), 12);
    QCOMPARE(Count(*db, QStringLiteral("SELECT ititleres FROM printex WHERE cSystemName = ? AND cTableCode = ?"),
                   {QStringLiteral("GL"), QStringLiteral("GLVcat")}),
             1);
    // Level-1 accounts of every class, level-2 ones below their parents.
    for (const char *code : {"1001", "1002", "1122", "2221", "4001", "5001", "6001", "6602"})
        QCOMPARE(Count(*db, QStringLiteral("SELECT igrade FROM GL_chart WHERE ccode = ?"), {QString::fromLatin1(code)}), 1);
    QCOMPARE(Count(*db, QStringLiteral("SELECT bleaf FROM GL_chart WHERE ccode = ?"), {QStringLiteral("1002")}), 0);
    QCOMPARE(Count(*db, QStringLiteral("SELECT igrade FROM GL_chart WHERE ccode = ?"), {QStringLiteral("100201")}), 2);
    QCOMPARE(Count(*db, QStringLiteral("SELECT COUNT(*) FROM sys_right WHERE cOperator = ? AND cFuncId = ?"),
                   {QStringLiteral("demo"), QStringLiteral("AS026")}),
             1);
    QCOMPARE(Count(*db, QStringLiteral("SELECT COUNT(*) FROM sys_right WHERE cOperator = ?"), {QStringLiteral("guest")}), 0);
    QCOMPARE(Count(*db, QStringLiteral("SELECT COUNT(*) FROM dsign")), categories);
    // The demo opens as a session of operator demo.
    auto session = ledger::OpenSession(db->DisplayUrl(), QStringLiteral("demo"));
    QCOMPARE(session.ledger->FiscalYear(), qint16(year));
}

void tst_InitLedger::populatedDemoKeepsItsRestrictionsButForTheFindings()
{
    QFETCH(Engine, engine);
    VCAT_REQUIRE_ENGINE(engine);
    auto db = test::NewTestDatabase(engine);
    ledger::CreateDemoLedger(*db, DemoKind::Populated);

    QCOMPARE(db->QueryValue(QStringLiteral("SELECT cSign FROM dsign WHERE isignseq = 1")).toString(), QStringLiteral("收"));
    QCOMPARE(db->QueryValue(QStringLiteral("SELECT cSign FROM dsign WHERE isignseq = 3")).toString(), QStringLiteral("转"));
    QCOMPARE(Count(*db, QStringLiteral("SELECT COUNT(*) FROM dsigns WHERE cCode IN ('1001', '1002')")), 6);
    const int vouchers = Count(*db, QStringLiteral("SELECT COUNT(*) FROM (SELECT DISTINCT iperiod, csign, ino_id FROM GL_accvouch) v"));
    QCOMPARE(vouchers, ledger::Demo::StoredVoucherCount);
    QCOMPARE(Count(*db, QStringLiteral("SELECT COUNT(DISTINCT iperiod) FROM GL_accvouch")), 12);
    // Balanced, and every category's restriction holds but for the three vouchers left for the
    // audit to find: 收 debits cash or bank, 付 credits them, 转 never touches them.
    QCOMPARE(Count(*db, QStringLiteral("SELECT COUNT(*) FROM (SELECT iperiod, csign, ino_id FROM GL_accvouch "
                                       "GROUP BY iperiod, csign, ino_id HAVING SUM(md) <> SUM(mc)) v")),
             0);
    const QString cash = QStringLiteral("(ccode LIKE '1001%' OR ccode LIKE '1002%')");
    // Periods of the vouchers of the sign without a line on cash or bank whose amount column is side.
    auto withoutCashOn = [&](const QString &sign, const QString &side) {
        return Count(*db, QStringLiteral("SELECT MIN(iperiod) * 100 + COUNT(*) FROM (SELECT DISTINCT iperiod, ino_id "
                                         "FROM GL_accvouch v WHERE csign = ? AND NOT EXISTS (SELECT 1 FROM GL_accvouch w "
                                         "WHERE w.iperiod = v.iperiod AND w.ino_id = v.ino_id AND w.csign = v.csign AND "
                                         "w.%1 <> 0 AND %2)) x").arg(side, cash),
                     {sign});
    };
    QCOMPARE(withoutCashOn(QStringLiteral("收"), QStringLiteral("md")), 2 * 100 + 1);
    QCOMPARE(withoutCashOn(QStringLiteral("付"), QStringLiteral("mc")), 5 * 100 + 1);
    QCOMPARE(Count(*db, QStringLiteral("SELECT MIN(iperiod) * 100 + COUNT(DISTINCT ino_id) FROM GL_accvouch WHERE csign = ? AND ") + cash,
                   {QStringLiteral("转")}),
             9 * 100 + 1);
    // The one gap: 付 number 17 of period 3, with numbers on both sides of it.
    const QString numbered = QStringLiteral("SELECT COUNT(*) FROM GL_accvouch WHERE csign = ? AND iperiod = 3 AND ino_id = ?");
    QCOMPARE(Count(*db, numbered, {QStringLiteral("付"), 17}), 0);
    QVERIFY(Count(*db, numbered, {QStringLiteral("付"), 16}) > 0);
    QVERIFY(Count(*db, numbered, {QStringLiteral("付"), 18}) > 0);
}

void tst_InitLedger::usedCategoryCannotBeDeleted()
{
    QFETCH(Engine, engine);
    VCAT_REQUIRE_ENGINE(engine);
    auto db = test::NewTestDatabase(engine);
    ledger::CreateDemoLedger(*db, DemoKind::Populated);
    db->Execute(QStringLiteral("INSERT INTO dsign (cSign, isignseq, ctext) VALUES (?, ?, ?)"),
                {QStringLiteral("记"), 4, QStringLiteral("记账凭证")});

    try {
        db->Execute(QStringLiteral("DELETE FROM dsign WHERE csign = ?"), {QStringLiteral("收")});
        QFAIL("a category that vouchers carry was deleted");
    } catch (const DataError &e) {
        QCOMPARE(e.Number(), DataErrorNumber::RelatedRecords);
    }
    db->Execute(QStringLiteral("DELETE FROM dsign WHERE csign = ?"), {QStringLiteral("记")});
    QCOMPARE(Count(*db, QStringLiteral("SELECT COUNT(*) FROM dsign")), 3);
    // The restricted accounts of a deleted category are no hindrance and stay.
    db->Execute(QStringLiteral("INSERT INTO dsign (cSign, isignseq, ctext, itype) VALUES (?, ?, ?, ?)"),
                {QStringLiteral("现"), 5, QStringLiteral("现金凭证"), 4});
    db->Execute(QStringLiteral("INSERT INTO dsigns (cSign, cCode) VALUES (?, ?)"), {QStringLiteral("现"), QStringLiteral("1001")});
    db->Execute(QStringLiteral("DELETE FROM dsign WHERE csign = ?"), {QStringLiteral("现")});
    QCOMPARE(Count(*db, QStringLiteral("SELECT COUNT(*) FROM dsigns WHERE csign = ?"), {QStringLiteral("现")}), 1);
}

void tst_InitLedger::refusesToOverwrite_data()
{
    test::AddEngineColumn();
    QTest::addColumn<QString>("holds");
    QTest::addColumn<QStringList>("made"); // what another program made there first
    for (Engine e : test::TestEngines()) {
        const QString n = test::EngineName(e) + QLatin1Char('/');
        QTest::newRow(qPrintable(n + "existing ledger")) << e << "ledger" << QStringList();
        QTest::newRow(qPrintable(n + "a single ledger table")) << e << "dsign"
                                                               << QStringList{"CREATE TABLE dsign (cSign varchar(10))"};
        QTest::newRow(qPrintable(n + "a table of another program"))
            << e << "other" << QStringList{"CREATE TABLE notes (body varchar(100))"};
        QTest::newRow(qPrintable(n + "a view")) << e << "other" << QStringList{"CREATE VIEW seen AS SELECT 1 AS one"};
    }
    if (!test::TestEngines().contains(Engine::Postgres))
        return;
    // Another application's objects without a single table.
    const Engine pg = Engine::Postgres;
    QTest::newRow("postgres/a schema") << pg << "other" << QStringList{"CREATE SCHEMA side"};
    QTest::newRow("postgres/a sequence") << pg << "other" << QStringList{"CREATE SEQUENCE counter"};
    QTest::newRow("postgres/a type") << pg << "other" << QStringList{"CREATE TYPE mood AS ENUM ('calm')"};
    QTest::newRow("postgres/a function") << pg << "other"
                                         << QStringList{"CREATE FUNCTION two() RETURNS integer LANGUAGE sql AS 'SELECT 2'"};
    QTest::newRow("postgres/a large object") << pg << "other" << QStringList{"SELECT lo_create(0)"};
    QTest::newRow("postgres/schema, type, function and large object")
        << pg << "other"
        << QStringList{"CREATE SCHEMA side", "CREATE TYPE side.mood AS ENUM ('calm')",
                       "CREATE FUNCTION side.two() RETURNS integer LANGUAGE sql AS 'SELECT 2'", "SELECT lo_create(0)"};
}

void tst_InitLedger::refusesToOverwrite()
{
    QFETCH(Engine, engine);
    QFETCH(QString, holds);
    QFETCH(QStringList, made);
    VCAT_REQUIRE_ENGINE(engine);
    auto db = test::NewTestDatabase(engine);
    if (holds == QLatin1String("ledger"))
        ledger::CreateDemoLedger(*db, DemoKind::Populated);
    for (const QString &statement : made)
        db->Execute(statement);
    const QString file = engine == Engine::Sqlite ? db->Connection().databaseName() : QString();
    const QByteArray before = Fingerprint(*db, file) + Fingerprint(*db, file.isEmpty() ? file : file + "-wal");

    const ledger::InitResult result = ledger::InitDemoLedger(db->DisplayUrl(), DemoKind::Populated);

    QVERIFY(!result.created);
    QCOMPARE(result.where, db->DisplayUrl());
    QCOMPARE(Fingerprint(*db, file) + Fingerprint(*db, file.isEmpty() ? file : file + "-wal"), before);
    QCOMPARE(ledger::IsLedger(*db), holds == QLatin1String("ledger"));
    // The library refuses a ledger's tables as well.
    if (holds != QLatin1String("other"))
        QVERIFY_THROWS_EXCEPTION(DataError, ledger::CreateDemoLedger(*db, DemoKind::Empty));
}

// A new file appears only complete, and a file already at the place is never replaced.
void tst_InitLedger::newFileComesWholeOrNotAtAll()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("books.sqlite"));

    QVERIFY(ledger::CreateLedgerFile(path, DemoKind::Populated));
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("books.sqlite")});
    {
        auto db = data::SqlDatabase::Open(path);
        QCOMPARE(Count(*db, QStringLiteral("SELECT COUNT(*) FROM dsign")), 3);
    }
    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    f.close();

    QVERIFY(!ledger::CreateLedgerFile(path, DemoKind::Empty));
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), bytes);
    // Nothing of the refused attempt is left beside it.
    const QStringList left = QDir(dir.path()).entryList(QDir::Files | QDir::Hidden);
    QVERIFY2(left.filter(QStringLiteral(".vcat-new-")).isEmpty(), qPrintable(left.join(u' ')));

    // A place in a folder that does not exist: a failure, and nothing made anywhere.
    QVERIFY_THROWS_EXCEPTION(DataError, ledger::CreateLedgerFile(dir.filePath(QStringLiteral("no/books.sqlite")),
                                                                 DemoKind::Empty));
}

void tst_InitLedger::unopenableUrl_data()
{
    QTest::addColumn<QString>("url");
    QTest::addColumn<QString>("secret");
    QTest::newRow("sqlite file in a missing folder") << QStringLiteral("/nonexistent-vcat-folder/x.db") << QString();
    QTest::newRow("postgresql with a password in the url")
        << QStringLiteral("postgresql://postgres:Geheim42@127.0.0.1:1/x") << QStringLiteral("Geheim42");
    QTest::newRow("postgresql server not there") << QStringLiteral("postgresql://postgres@127.0.0.1:1/x") << QString();
}

void tst_InitLedger::unopenableUrl()
{
    QFETCH(QString, url);
    QFETCH(QString, secret);
    try {
        ledger::InitDemoLedger(url, DemoKind::Empty);
        QFAIL("a ledger was reported made where none can be");
    } catch (const DataError &e) {
        QVERIFY(!e.Description().isEmpty());
        if (!secret.isEmpty())
            QVERIFY(!e.Description().contains(secret));
    }
}

QTEST_GUILESS_MAIN(tst_InitLedger)
#include "tst_initledger.moc"
