#include "InitLedgerCommand.h"
#include "LedgerFixture.h"
#include "LedgerSchema.h"

#include <QFileInfo>
#include <QtTest>

using namespace vcat;
using vcat::data::Engine;
using vcat::ledger::DemoKind;

namespace {

struct CommandRun {
    int rc;
    QString out;
    QString err;
};

CommandRun RunInit(const QStringList &args)
{
    CommandRun run;
    QTextStream out(&run.out);
    QTextStream err(&run.err);
    run.rc = ledger::RunInitLedger(args, out, err);
    out.flush();
    err.flush();
    return run;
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
    void populatedDemoKeepsItsRestrictionsButForTheFindings_data() { test::AddEngineRows(); }
    void populatedDemoKeepsItsRestrictionsButForTheFindings();
    void usedCategoryCannotBeDeleted_data() { test::AddEngineRows(); }
    void usedCategoryCannotBeDeleted();
    void refusesToOverwrite_data();
    void refusesToOverwrite();
    void badArguments_data();
    void badArguments();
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

    const CommandRun run = RunInit({QStringLiteral("--ledger"), db->DisplayUrl(), QStringLiteral("--demo"), demo});
    QCOMPARE(run.rc, 0);
    QVERIFY(run.err.isEmpty());
    QVERIFY(run.out.startsWith(QStringLiteral("created ledger ")));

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
    QTest::addColumn<bool>("wholeLedger");
    for (Engine e : test::TestEngines()) {
        const QString n = test::EngineName(e) + QLatin1Char('/');
        QTest::newRow(qPrintable(n + "existing ledger")) << e << true;
        QTest::newRow(qPrintable(n + "a single ledger table")) << e << false;
    }
}

void tst_InitLedger::refusesToOverwrite()
{
    QFETCH(Engine, engine);
    QFETCH(bool, wholeLedger);
    VCAT_REQUIRE_ENGINE(engine);
    auto db = test::NewTestDatabase(engine);
    if (wholeLedger)
        ledger::CreateDemoLedger(*db, DemoKind::Populated);
    else
        db->Execute(QStringLiteral("CREATE TABLE dsign (cSign varchar(10))"));
    const int lines = wholeLedger ? Count(*db, QStringLiteral("SELECT COUNT(*) FROM GL_accvouch")) : 0;

    const CommandRun run = RunInit({QStringLiteral("--ledger"), db->DisplayUrl(), QStringLiteral("--demo=populated")});
    QCOMPARE(run.rc, 1);
    QVERIFY(run.out.isEmpty());
    QCOMPARE(run.err.count(QLatin1Char('\n')), 1);
    QVERIFY2(run.err.contains(QStringLiteral("already holds a ledger")), qPrintable(run.err));
    QCOMPARE(ledger::IsLedger(*db), wholeLedger);
    if (wholeLedger)
        QCOMPARE(Count(*db, QStringLiteral("SELECT COUNT(*) FROM GL_accvouch")), lines);
    // The library refuses as well.
    QVERIFY_THROWS_EXCEPTION(DataError, ledger::CreateDemoLedger(*db, DemoKind::Empty));
}

void tst_InitLedger::badArguments_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::newRow("no ledger") << QStringList{QStringLiteral("--demo"), QStringLiteral("empty")};
    QTest::newRow("ledger without value") << QStringList{QStringLiteral("--ledger")};
    QTest::newRow("unknown demo kind") << QStringList{QStringLiteral("--ledger"), QStringLiteral("x.db"),
                                                      QStringLiteral("--demo"), QStringLiteral("full")};
    QTest::newRow("unknown option") << QStringList{QStringLiteral("--ledger"), QStringLiteral("x.db"),
                                                   QStringLiteral("--force"), QStringLiteral("yes")};
}

void tst_InitLedger::badArguments()
{
    QFETCH(QStringList, args);
    QTemporaryDir dir;
    QVERIFY(QDir::setCurrent(dir.path()));
    const CommandRun run = RunInit(args);
    QCOMPARE(run.rc, 2);
    QVERIFY(run.err.contains(QStringLiteral("usage: vcatset init")));
    QVERIFY(!QFileInfo::exists(dir.filePath(QStringLiteral("x.db"))));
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
    const CommandRun run = RunInit({QStringLiteral("--ledger"), url});
    QCOMPARE(run.rc, 1);
    QVERIFY(run.out.isEmpty());
    QCOMPARE(run.err.count(QLatin1Char('\n')), 1);
    QVERIFY(run.err.startsWith(QStringLiteral("vcatset init: ")));
    if (!secret.isEmpty())
        QVERIFY(!run.err.contains(secret));
}

QTEST_GUILESS_MAIN(tst_InitLedger)
#include "tst_initledger.moc"
