#include "LedgerFixture.h"
#include "LedgerSchema.h"
#include "ReportStore.h"
#include "ServiceFactory.h"
#include "ServiceRegistration.h"
#include "SqlLedgerService.h"
#include "SqlLoginService.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <QtTest>

using namespace vcat;
using vcat::data::Engine;
using vcat::ledger::DemoKind;
using vcat::test::LedgerFixture;

class tst_LedgerService : public QObject {
    Q_OBJECT

private slots:
    void context_data() { test::EngineRows(); }
    void context();
    void initLedger_opensSettingsByDataName_data() { test::EngineRows(); }
    void initLedger_opensSettingsByDataName();
    void initLedger_ledgerElsewhere_data() { test::EngineRows(); }
    void initLedger_ledgerElsewhere();
    void initLedger_refusals_data();
    void initLedger_refusals();
    void openSession_refusals_data();
    void openSession_refusals();
    void uninitialisedServices();
    void factoryRegistration();
    void periodDate_data();
    void periodDate();
    void printSettings_data() { test::EngineRows(); }
    void printSettings();
    void reportDatabase_data() { test::EngineRows(); }
    void reportDatabase();
    void reportFileName_data();
    void reportFileName();
    void tempTableName_data() { test::EngineRows(); }
    void tempTableName();
    void functionName_data() { test::EngineRows(); }
    void functionName();
    void lookupAccountCode_data();
    void lookupAccountCode();
    void categoryUsage_data();
    void categoryUsage();
    void chartOfAccounts_data() { test::EngineRows(); }
    void chartOfAccounts();
    void rights_data();
    void rights();
};

void tst_LedgerService::context()
{
    QFETCH(Engine, engine);
    VCAT_REQUIRE_ENGINE(engine);
    LedgerFixture f(engine, DemoKind::Empty, QDate(2026, 5, 7));
    auto &ledger = *f.session.ledger;

    QCOMPARE(ledger.LanguageFactor(), qint16(1));
    QCOMPARE(ledger.FiscalYear(), qint16(QDate::currentDate().year()));
    QCOMPARE(ledger.UnitName(), QStringLiteral("示例单位"));
    QCOMPARE(ledger.OperatorName(), QStringLiteral("demo"));
    QCOMPARE(ledger.OperatingDate(), QDate(2026, 5, 7));
    // The demo keeps settings and ledger in one database; both answer, and the workspace
    // covers the ledger database.
    auto db = ledger.LedgerDatabase();
    auto rs = db->OpenRecordset(QStringLiteral("printex"), dbOpenDynaset);
    rs->FindFirst(QStringLiteral("cSystemName='GL' and cTableCode=?"), {QStringLiteral("GLVcat")});
    QVERIFY(!rs->NoMatch());
    QCOMPARE(rs->Fields(QStringLiteral("ititleres")).Value.toInt(), 1);
    rs->Close();
    {
        TransactionScope scope(*ledger.LedgerWorkspace());
        db->Execute(QStringLiteral("INSERT INTO dsign (cSign, isignseq, ctext) VALUES (?, ?, ?)"),
                    {QStringLiteral("记"), 1, QStringLiteral("记账凭证")});
    } // rolled back
    QCOMPARE(f.Count(QStringLiteral("SELECT COUNT(*) FROM dsign")), 0);
}

void tst_LedgerService::initLedger_opensSettingsByDataName()
{
    QFETCH(Engine, engine);
    VCAT_REQUIRE_ENGINE(engine);
    LedgerFixture f(engine, DemoKind::Populated);

    ledger::SqlLedgerService service;
    std::shared_ptr<Database> db;
    QString dataName = f.url;
    QString zt = ledger::Demo::ZtNum;
    qint16 year = qint16(QDate::currentDate().year());
    QString op = QStringLiteral("guest");
    QDate date; // none given: today
    service.InitLedger(db, dataName, zt, year, op, date);

    // The opened settings database is handed back in db.
    QVERIFY(std::dynamic_pointer_cast<data::SqlDatabase>(db));
    QCOMPARE(service.OperatorName(), QStringLiteral("guest"));
    QCOMPARE(service.OperatingDate(), QDate::currentDate());
    QString sign = QStringLiteral("收");
    QVERIFY(!service.CategoryUsage(sign).isEmpty());
}

void tst_LedgerService::initLedger_ledgerElsewhere()
{
    QFETCH(Engine, engine);
    VCAT_REQUIRE_ENGINE(engine);
    LedgerFixture f(engine, DemoKind::Empty);
    auto elsewhere = test::NewTestDatabase(engine);
    auto setLocation = [&](const QString &url) {
        f.db->Execute(QStringLiteral("UPDATE sys_accountset SET cLedgerUrl = ?"), {url});
    };

    // A location that holds no ledger is refused.
    setLocation(elsewhere->DisplayUrl());
    QVERIFY_THROWS_EXCEPTION(DataError, f.Open(ledger::Demo::Operator));

    ledger::CreateLedgerSchema(*elsewhere);
    elsewhere->Execute(QStringLiteral("INSERT INTO dsign (cSign, isignseq, ctext) VALUES (?, ?, ?)"),
                       {QStringLiteral("记"), 1, QStringLiteral("记账凭证")});
    auto session = f.Open(ledger::Demo::Operator);
    auto rs = session.ledger->LedgerDatabase()->OpenRecordset(QStringLiteral("dsign"), dbOpenSnapshot);
    QVERIFY(!rs->Eof());
    QCOMPARE(rs->Fields(QStringLiteral("cSign")).Value.toString(), QStringLiteral("记"));
    rs->Close();
    // Settings (names, print settings) still come from the settings database.
    QString code = QStringLiteral("AS026");
    QCOMPARE(session.ledger->FunctionName(code), QStringLiteral("凭证类别"));
    QVERIFY(std::shared_ptr<Database>(session.ledger->SettingsDatabase()) != session.ledger->LedgerDatabase());
}

void tst_LedgerService::initLedger_refusals_data()
{
    test::AddEngineColumn();
    QTest::addColumn<QString>("what");
    QTest::addColumn<int>("number");
    for (Engine e : test::TestEngines()) {
        const QString n = test::EngineName(e);
        QTest::newRow(qPrintable(n + "/unknown account set")) << e << "zt" << DataErrorNumber::NotFound;
        QTest::newRow(qPrintable(n + "/year not in the account set")) << e << "year" << DataErrorNumber::NotFound;
        QTest::newRow(qPrintable(n + "/settings database without tables")) << e << "empty" << DataErrorNumber::NotFound;
    }
    QTest::newRow("no database and no data name") << Engine::Sqlite << "none" << DataErrorNumber::ConnectionLost;
}

void tst_LedgerService::initLedger_refusals()
{
    QFETCH(Engine, engine);
    QFETCH(QString, what);
    QFETCH(int, number);
    VCAT_REQUIRE_ENGINE(engine);
    LedgerFixture f(engine, DemoKind::Empty);

    std::shared_ptr<Database> db = f.db;
    QString dataName;
    QString zt = what == QLatin1String("zt") ? QStringLiteral("999") : ledger::Demo::ZtNum;
    qint16 year = qint16(QDate::currentDate().year() + (what == QLatin1String("year") ? 1 : 0));
    if (what == QLatin1String("empty"))
        db = test::NewTestDatabase(engine);
    if (what == QLatin1String("none"))
        db.reset();
    QString op = ledger::Demo::Operator;
    QDate date;
    ledger::SqlLedgerService service;
    try {
        service.InitLedger(db, dataName, zt, year, op, date);
        QFAIL("InitLedger accepted it");
    } catch (const DataError &e) {
        QCOMPARE(e.Number(), number);
        QVERIFY(!e.Description().isEmpty());
    }
    QVERIFY(!service.IsInitialised());
}

void tst_LedgerService::openSession_refusals_data()
{
    test::AddEngineColumn();
    QTest::addColumn<QString>("what");
    QTest::addColumn<int>("number");
    for (Engine e : test::TestEngines()) {
        const QString n = test::EngineName(e);
        QTest::newRow(qPrintable(n + "/unknown operator")) << e << "operator" << DataErrorNumber::Other;
        QTest::newRow(qPrintable(n + "/not a ledger")) << e << "empty" << DataErrorNumber::NotFound;
    }
    QTest::newRow("sqlite/missing file") << Engine::Sqlite << "missing" << DataErrorNumber::ConnectionLost;
}

void tst_LedgerService::openSession_refusals()
{
    QFETCH(Engine, engine);
    QFETCH(QString, what);
    QFETCH(int, number);
    VCAT_REQUIRE_ENGINE(engine);
    LedgerFixture f(engine, DemoKind::Empty);
    QTemporaryDir dir;
    auto empty = what == QLatin1String("empty") ? test::NewTestDatabase(engine) : nullptr;
    const QString url = empty ? empty->DisplayUrl()
                      : what == QLatin1String("missing") ? dir.filePath(QStringLiteral("none.sqlite"))
                                                          : f.url;
    try {
        ledger::OpenSession(url, QStringLiteral("张三"));
        QFAIL("OpenSession accepted it");
    } catch (const DataError &e) {
        QCOMPARE(e.Number(), number);
    }
    QVERIFY(!QFileInfo::exists(dir.filePath(QStringLiteral("none.sqlite"))));
}

void tst_LedgerService::uninitialisedServices()
{
    ledger::SqlLedgerService ledger;
    QCOMPARE(ledger.LanguageFactor(), qint16(1));
    QString code = QStringLiteral("1001");
    QVERIFY_THROWS_EXCEPTION(DataError, ledger.LedgerDatabase());
    QVERIFY_THROWS_EXCEPTION(DataError, ledger.FiscalYear());
    QVERIFY_THROWS_EXCEPTION(DataError, ledger.LookupAccountCode(code, 2, HostTrue));
    QVERIFY_THROWS_EXCEPTION(DataError, ledger.ChartOfAccounts());
    QVERIFY_THROWS_EXCEPTION(DataError, ledger.ReportDatabasePath());

    ledger::SqlLoginService login;
    QString function = QStringLiteral("AS026");
    QCOMPARE(login.TaskAccess(function, 1, 0), HostFalse);
    QCOMPARE(login.TaskAccess(function, -1, 0), HostFalse);
    QVERIFY(login.LastMessage().contains(QStringLiteral("未初始化")));
}

void tst_LedgerService::factoryRegistration()
{
    ledger::RegisterLedgerServices();
    auto ledger = CreateLedgerService();
    auto login = CreateLoginService();
    SetLedgerServiceFactory({});
    SetLoginServiceFactory({});

    auto ours = std::dynamic_pointer_cast<ledger::SqlLedgerService>(ledger);
    QVERIFY(ours);
    QVERIFY(!ours->IsInitialised());
    auto ourLogin = std::dynamic_pointer_cast<ledger::SqlLoginService>(login);
    QVERIFY(ourLogin);
    QVERIFY(!ourLogin->IsInitialised());
    // Every call makes a fresh object.
    ledger::RegisterLedgerServices();
    QVERIFY(CreateLedgerService() != CreateLedgerService());
    SetLedgerServiceFactory({});
    SetLoginServiceFactory({});
}

void tst_LedgerService::periodDate_data()
{
    test::AddEngineColumn();
    QTest::addColumn<int>("period");
    QTest::addColumn<int>("which");
    QTest::addColumn<QDate>("expected");
    const int y = QDate::currentDate().year();
    for (Engine e : test::TestEngines()) {
        const QString n = test::EngineName(e) + QLatin1Char('/');
        QTest::newRow(qPrintable(n + "first period starts the year")) << e << 0 << 0 << QDate(y, 1, 1);
        QTest::newRow(qPrintable(n + "first period ends in January")) << e << 0 << 1 << QDate(y, 1, 31);
        QTest::newRow(qPrintable(n + "February ends on its last day")) << e << 1 << 1 << QDate(y, 3, 1).addDays(-1);
        QTest::newRow(qPrintable(n + "last period ends the year")) << e << 11 << 1 << QDate(y, 12, 31);
        QTest::newRow(qPrintable(n + "period 12 does not exist")) << e << 12 << 0 << QDate();
        QTest::newRow(qPrintable(n + "negative period does not exist")) << e << -1 << 1 << QDate();
    }
}

void tst_LedgerService::periodDate()
{
    QFETCH(Engine, engine);
    QFETCH(int, period);
    QFETCH(int, which);
    QFETCH(QDate, expected);
    VCAT_REQUIRE_ENGINE(engine);
    LedgerFixture f(engine, DemoKind::Empty);
    QCOMPARE(f.session.ledger->PeriodDate(qint16(period), qint16(which)), expected);
}

void tst_LedgerService::printSettings()
{
    QFETCH(Engine, engine);
    VCAT_REQUIRE_ENGINE(engine);
    LedgerFixture f(engine, DemoKind::Empty);
    auto guest = f.Open(ledger::Demo::Guest);
    const QString key = QStringLiteral("GLVcat");
    const QStringList a4Portrait = {QStringLiteral("9"), QStringLiteral("False")};

    QStringList settings = {QStringLiteral("junk")};
    f.session.ledger->LoadPrintSettings(key, settings);
    QCOMPARE(settings, a4Portrait);

    const QStringList a3Landscape = {QStringLiteral("8"), QStringLiteral("True")};
    f.session.ledger->SavePrintSettings(key, a3Landscape);
    f.session.ledger->LoadPrintSettings(key, settings);
    QCOMPARE(settings, a3Landscape);
    // Saving again replaces, it does not append.
    const QStringList letter = {QStringLiteral("1"), QStringLiteral("False")};
    f.session.ledger->SavePrintSettings(key, letter);
    f.session.ledger->LoadPrintSettings(key, settings);
    QCOMPARE(settings, letter);

    // Per operator and per key.
    guest.ledger->LoadPrintSettings(key, settings);
    QCOMPARE(settings, a4Portrait);
    f.session.ledger->LoadPrintSettings(QStringLiteral("GLOther"), settings);
    QCOMPARE(settings, a4Portrait);
    // Another program of the same operator sees what was saved.
    f.Open(ledger::Demo::Operator).ledger->LoadPrintSettings(key, settings);
    QCOMPARE(settings, letter);
}

void tst_LedgerService::reportDatabase()
{
    QFETCH(Engine, engine);
    VCAT_REQUIRE_ENGINE(engine);
    LedgerFixture f(engine, DemoKind::Empty);
    auto &ledger = *f.session.ledger;
    auto guest = f.Open(ledger::Demo::Guest);

    // A local SQLite file of the operator's, in the report folder, whatever the ledger's engine.
    const QString path = ledger.ReportDatabasePath();
    QCOMPARE(QFileInfo(path).absolutePath(), QFileInfo(f.reportDir.path()).absoluteFilePath());
    QVERIFY(path != guest.ledger->ReportDatabasePath());
    auto report = ledger.ReportDatabase();
    report->Execute(QStringLiteral("CREATE TABLE t1 (a1 text)"));
    report->Execute(QStringLiteral("INSERT INTO t1 VALUES (?)"), {QStringLiteral("单位：示例单位")});
    QVERIFY(QFileInfo::exists(path));
    auto reopened = data::SqlDatabase::Open(path);
    QCOMPARE(reopened->QueryValue(QStringLiteral("SELECT a1 FROM t1")).toString(), QStringLiteral("单位：示例单位"));
}

void tst_LedgerService::reportFileName_data()
{
    QTest::addColumn<QString>("operatorName");
    QTest::addColumn<bool>("asItStands");
    QTest::newRow("plain name kept") << QStringLiteral("demo") << true;
    QTest::newRow("chinese name encoded") << QStringLiteral("张三") << false;
    QTest::newRow("path in the name encoded") << QStringLiteral("../../etc/x") << false;
    QTest::newRow("blank in the name encoded") << QStringLiteral("a b") << false;
    QTest::newRow("line break after the name encoded") << QStringLiteral("demo\n") << false;
    QTest::newRow("name that looks encoded is encoded") << QStringLiteral("op-e5bca0e4b889") << false;
}

void tst_LedgerService::reportFileName()
{
    QFETCH(QString, operatorName);
    QFETCH(bool, asItStands);
    const QString name = ledger::ReportStore::FileNameFor(operatorName);
    QCOMPARE(name == operatorName, asItStands);
    QVERIFY(QRegularExpression(QStringLiteral("\\A[A-Za-z0-9_-]+\\z")).match(name).hasMatch());
    // Two operators never share a file, also when one's name looks like the other's encoding.
    QVERIFY(ledger::ReportStore::FileNameFor(name) != name || asItStands);
    QVERIFY(ledger::ReportStore::FileNameFor(operatorName + QLatin1Char('1')) != name);
}

void tst_LedgerService::tempTableName()
{
    QFETCH(Engine, engine);
    VCAT_REQUIRE_ENGINE(engine);
    LedgerFixture f(engine, DemoKind::Empty);
    auto &ledger = *f.session.ledger;
    auto report = std::dynamic_pointer_cast<data::SqlDatabase>(ledger.ReportDatabase());
    QVERIFY(report);
    QString prefix = QStringLiteral("VCAT");

    const QString first = ledger.TempTableName(prefix);
    QVERIFY2(QRegularExpression(QStringLiteral("^VCAT[0-9]+$")).match(first).hasMatch(), qPrintable(first));
    report->Execute(QStringLiteral("CREATE TABLE ") + first + QStringLiteral(" (a1 text,a2 text,a3 text,a4 text)"));
    // Later names, from this service or another program of the same operator, never name a
    // table already there nor repeat one another.
    auto other = f.Open(ledger::Demo::Operator);
    QSet<QString> seen = {first};
    for (int i = 0; i < 20; ++i) {
        for (auto *service : {&ledger, other.ledger.get()}) {
            const QString name = service->TempTableName(prefix);
            QVERIFY2(!seen.contains(name), qPrintable(name));
            QVERIFY(!report->HasTable(name));
            seen.insert(name);
        }
    }
    QString bad = QStringLiteral("VC AT;");
    QVERIFY_THROWS_EXCEPTION(DataError, ledger.TempTableName(bad));
}

void tst_LedgerService::functionName()
{
    QFETCH(Engine, engine);
    VCAT_REQUIRE_ENGINE(engine);
    LedgerFixture f(engine, DemoKind::Empty);
    QString code = QStringLiteral("AS026");
    QCOMPARE(f.session.ledger->FunctionName(code), QStringLiteral("凭证类别"));
    QString unknown = QStringLiteral("ZZ999");
    QCOMPARE(f.session.ledger->FunctionName(unknown), QStringLiteral("ZZ999"));
}

void tst_LedgerService::lookupAccountCode_data()
{
    test::AddEngineColumn();
    QTest::addColumn<QString>("code");
    QTest::addColumn<int>("mode");
    QTest::addColumn<bool>("exact");
    QTest::addColumn<QString>("expected");
    struct Case {
        const char *name;
        const char *code;
        int mode;
        bool exact;
        const char *expected;
    };
    const Case cases[] = {
        {"exact/level-1 account", "1001", 2, true, "1001"},
        {"exact/level-2 account", "100201", 2, true, "100201"},
        {"exact/account with children, any level", "1002", 2, true, "1002"},
        {"exact/account with children, leaves only", "1002", 1, true, ""},
        {"exact/unknown code", "9999", 2, true, ""},
        {"exact/prefix of a code is not the code", "100", 2, true, ""},
        {"exact/empty code", "", 2, true, ""},
        {"exact/blanks count", " 1001", 2, true, ""},
        {"exact/letter case counts", "ab01", 2, true, ""},
        {"exact/quote is only a value", "1001' OR '1'='1", 2, true, ""},
        {"loose/letter case ignored, chart spelling back", "ab01", 2, false, "AB01"},
        {"loose/blanks ignored", " 1001 ", 2, false, "1001"},
        {"loose/unknown code", "9999", 2, false, ""},
    };
    for (Engine e : test::TestEngines()) {
        for (const Case &c : cases)
            QTest::newRow(qPrintable(test::EngineName(e) + QLatin1Char('/') + QLatin1String(c.name)))
                << e << QString::fromUtf8(c.code) << c.mode << c.exact << QString::fromUtf8(c.expected);
    }
}

void tst_LedgerService::lookupAccountCode()
{
    QFETCH(Engine, engine);
    QFETCH(QString, code);
    QFETCH(int, mode);
    QFETCH(bool, exact);
    QFETCH(QString, expected);
    VCAT_REQUIRE_ENGINE(engine);
    LedgerFixture f(engine, DemoKind::Empty);
    f.db->Execute(QStringLiteral("INSERT INTO GL_chart (ccode, cname, igrade, bleaf) VALUES (?, ?, ?, ?)"),
                  {QStringLiteral("AB01"), QStringLiteral("字母科目"), 1, 1});
    const QString given = code;
    QCOMPARE(f.session.ledger->LookupAccountCode(code, qint16(mode), ToHost(exact)), expected);
    QCOMPARE(code, given);
}

// The chart as the account reference reads it: code order (not insertion order), names,
// grades and leaves as stored.
void tst_LedgerService::chartOfAccounts()
{
    QFETCH(Engine, engine);
    VCAT_REQUIRE_ENGINE(engine);
    LedgerFixture f(engine, DemoKind::Empty);
    f.db->Execute(QStringLiteral("INSERT INTO GL_chart (ccode, cname, igrade, bleaf) VALUES (?, ?, ?, ?)"),
                  {QStringLiteral("0999"), QStringLiteral("最后插入"), 1, 0});
    const QList<ChartEntry> chart = f.session.ledger->ChartOfAccounts();
    QCOMPARE(chart.size(), f.Count(QStringLiteral("SELECT COUNT(*) FROM GL_chart")));
    QCOMPARE(chart.first().code, QStringLiteral("0999"));
    QCOMPARE(chart.first().name, QStringLiteral("最后插入"));
    QVERIFY(!chart.first().leaf);
    QStringList codes;
    for (const ChartEntry &entry : chart)
        codes << entry.code;
    QStringList sorted = codes;
    std::sort(sorted.begin(), sorted.end());
    QCOMPARE(codes, sorted);
    const qsizetype bank = codes.indexOf(QStringLiteral("1002"));
    QVERIFY(bank >= 0);
    QCOMPARE(chart.at(bank).name, QStringLiteral("银行存款"));
    QCOMPARE(chart.at(bank).grade, qint16(1));
    QVERIFY(!chart.at(bank).leaf);
    QCOMPARE(chart.at(bank + 1).code, QStringLiteral("100201"));
    QCOMPARE(chart.at(bank + 1).grade, qint16(2));
    QVERIFY(chart.at(bank + 1).leaf);
}

void tst_LedgerService::categoryUsage_data()
{
    test::AddEngineColumn();
    QTest::addColumn<QString>("sign");
    QTest::addColumn<QString>("expected");
    for (Engine e : test::TestEngines()) {
        const QString n = test::EngineName(e) + QLatin1Char('/');
        // The text names no count: the check stops at the first line it meets.
        QTest::newRow(qPrintable(n + "used by two vouchers")) << e << QStringLiteral("记")
                                                              << QStringLiteral("已有凭证使用此凭证类别，");
        QTest::newRow(qPrintable(n + "used in two periods")) << e << QStringLiteral("现")
                                                             << QStringLiteral("已有凭证使用此凭证类别，");
        QTest::newRow(qPrintable(n + "category without vouchers")) << e << QStringLiteral("转") << QString();
        QTest::newRow(qPrintable(n + "sign nobody has")) << e << QStringLiteral("X") << QString();
        QTest::newRow(qPrintable(n + "quote in the sign is only a value")) << e << QStringLiteral("记' OR 'a'='a")
                                                                          << QString();
    }
}

void tst_LedgerService::categoryUsage()
{
    QFETCH(Engine, engine);
    QFETCH(QString, sign);
    QFETCH(QString, expected);
    VCAT_REQUIRE_ENGINE(engine);
    LedgerFixture f(engine, DemoKind::Empty);
    for (const QString &s : {QStringLiteral("记"), QStringLiteral("现"), QStringLiteral("转")})
        f.db->Execute(QStringLiteral("INSERT INTO dsign (cSign, isignseq, ctext) VALUES (?, ?, ?)"), {s, 1, s});
    const QString line = QStringLiteral(
        "INSERT INTO GL_accvouch (iperiod, ino_id, inid, csign, ccode, md, mc) VALUES (?, ?, ?, ?, ?, ?, ?)");
    for (int no : {1, 2}) {
        f.db->Execute(line, {1, no, 1, QStringLiteral("记"), QStringLiteral("1001"), 10.0, 0.0});
        f.db->Execute(line, {1, no, 2, QStringLiteral("记"), QStringLiteral("6001"), 0.0, 10.0});
    }
    for (int period : {1, 2})
        f.db->Execute(line, {period, 1, 1, QStringLiteral("现"), QStringLiteral("1001"), 10.0, 0.0});

    QCOMPARE(f.session.ledger->CategoryUsage(sign), expected);
}

void tst_LedgerService::rights_data()
{
    test::AddEngineColumn();
    QTest::addColumn<QString>("operatorName");
    QTest::addColumn<QString>("function");
    QTest::addColumn<bool>("granted");
    for (Engine e : test::TestEngines()) {
        const QString n = test::EngineName(e) + QLatin1Char('/');
        QTest::newRow(qPrintable(n + "demo holds AS026")) << e << "demo" << "AS026" << true;
        QTest::newRow(qPrintable(n + "guest lacks AS026")) << e << "guest" << "AS026" << false;
        QTest::newRow(qPrintable(n + "demo lacks another function")) << e << "demo" << "AS001" << false;
    }
}

void tst_LedgerService::rights()
{
    QFETCH(Engine, engine);
    QFETCH(QString, operatorName);
    QFETCH(QString, function);
    QFETCH(bool, granted);
    VCAT_REQUIRE_ENGINE(engine);
    LedgerFixture f(engine, DemoKind::Empty);
    auto login = f.Open(operatorName).login;

    QCOMPARE(login->TaskAccess(function, 1, 0), ToHost(granted));
    if (!granted) {
        QVERIFY(login->LastMessage().contains(operatorName));
        login->NotifyRefused();
        QCOMPARE(login->RefusalsShown(), 1);
    }
    // The right says nothing of the lock.
    QVERIFY(!login->HoldsLock(function));
}

QTEST_GUILESS_MAIN(tst_LedgerService)
#include "tst_ledgerservice.moc"
