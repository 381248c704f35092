/*
 * Runs the `vcatset audit` command as a child process and loads the audit plugin directly, then
 * checks the tab-separated lines it prints, the CSV it writes, stderr and the exit code. Each
 * command test builds a ledger first, either the populated demo ledger or an AuditLedger filled
 * from short category and line strings. It passes that ledger's display URL with --ledger and
 * reads back HostRun's exit code, output lines and stderr bytes. The plugin test calls
 * CheckRestrictions once and feeds that same result to RestrictionRows and WriteRestrictionCsv.
 * The unbalanced-voucher test writes GL_accvouch rows with raw SQL, so the audit sees amounts
 * exactly as stored.
 */
#include "AuditLedger.h"
#include "DemoFindings.h"
#include "HostRun.h"
#include "LedgerSession.h"
#include "VcatAudit.h"

#include <QDir>
#include <QPluginLoader>
#include <QTemporaryDir>
#include <QTest>

using vcat::data::Engine;
using vcat::test::AuditLedger;
using vcat::test::EngineRows;
using vcat::test::HostRun;

// `vcatset audit` and the plugin's audit interface: what they print and write, and the exit codes.
class TestAuditCommand : public QObject {
    Q_OBJECT

private slots:
    void demoLedgerShowsItsFindings_data();
    void demoLedgerShowsItsFindings();
    void exitCodes_data();
    void exitCodes();
    void pluginGivesLinesAndCsv_data();
    void pluginGivesLinesAndCsv();
    void unbalancedVouchersNamed_data();
    void unbalancedVouchersNamed();
};

namespace {

// The command as a user runs it, in the environment the tests run in.
HostRun Audit(const QStringList &args)
{
    // Prepends the subcommand word to the caller's options and passes the runner's own
    // environment, so the child resolves the ledger and any settings as the test process would.
    return HostRun::Start(QStringList{"audit"} + args, QProcessEnvironment::systemEnvironment());
}

// Formats the current year, a dash and the month padded to two digits, so month 3 gives
// "<year>-03" and month 12 gives "<year>-12". Expected periods built this way only match ledgers
// whose periods carry the current year.
QString Period(int month) { return QStringLiteral("%1-%2").arg(QDate::currentDate().year()).arg(month, 2, 10, QLatin1Char('0')); }

} // namespace

// One data row per database engine, each supplying the engine column.
void TestAuditCommand::demoLedgerShowsItsFindings_data() { EngineRows(); }

void TestAuditCommand::demoLedgerShowsItsFindings()
{
    QFETCH(Engine, engine);
    VCAT_REQUIRE_ENGINE(engine);
    auto db = vcat::test::NewTestDatabase(engine);
    vcat::ledger::CreateDemoLedger(*db, vcat::ledger::DemoKind::Populated);
    const QString url = db->DisplayUrl();
    QTemporaryDir dir;
    // The CSV name is non-ASCII, so the path must reach the child and the file system intact for
    // the file checks below to find it.
    const QString csv = QDir(dir.path()).filePath(QStringLiteral("审计.csv"));

    const HostRun all = Audit({"--ledger", url, "--csv", csv});

    QCOMPARE(all.errBytes, QByteArray());
    // Exit code 4 means findings were reported, as the exitCodes rows lay out.
    QCOMPARE(all.exitCode, 4);
    // The three breaking vouchers the README names, in period order, then one line per category.
    QCOMPARE(all.out.size(), 3 + 3);
    // Expected rule text and accounts per breach, indexed by i in the same order as
    // DemoFindings::Breaches. The accounts field lists each voucher's accounts joined by commas.
    const QStringList rules{"借方必有 1001,1002", "贷方必有 1001,1002", "凭证必无 1001,1002"};
    const QStringList accounts{"1122,100201", "660201,2241", "660201,100202"};
    int i = 0;
    for (const auto &b : vcat::ledger::DemoFindings::Breaches) {
        const QStringList f = all.out[i].split(QLatin1Char('\t'));
        // Six fields: period, category sign, voucher number, date, the rule broken, and the
        // accounts. The number field is not checked here.
        QCOMPARE(f.size(), 6);
        QCOMPARE(f[0], Period(b.period));
        QCOMPARE(f[1], QString::fromUtf8(b.sign));
        QCOMPARE(f[3], Period(b.period) + QStringLiteral("-28"));
        QCOMPARE(f[4], rules[i]);
        QCOMPARE(f[5], accounts[i]);
        ++i;
    }
    // Each category line holds "检查 N" in field 4 and "违反 N" in field 5. mid(3) drops the three
    // characters "检查 " and leaves N. Summing N over the three categories must give the stored
    // voucher count, so every stored voucher is checked under exactly one category.
    const int stored = vcat::ledger::Demo::StoredVoucherCount;
    int checked = 0;
    for (int c = 0; c < 3; ++c) {
        const QStringList f = all.out[3 + c].split(QLatin1Char('\t'));
        // Category lines follow in the fixed order 收, 付, 转, one breach each.
        QCOMPARE(f.mid(0, 2), (QStringList{"类别", QStringList{"收", "付", "转"}[c]}));
        QCOMPARE(f[5], QStringLiteral("违反 1"));
        checked += f[4].mid(3).toInt();
    }
    QCOMPARE(checked, stored);
    // The same list as CSV, behind a byte-order mark, and nothing else left in the folder.
    QFile file(csv);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    // A UTF-8 byte-order mark comes first; the three bytes are skipped before decoding.
    QVERIFY(bytes.startsWith("\xEF\xBB\xBF"));
    // Rows end in CRLF, and SkipEmptyParts drops the empty piece after the last one. The CSV holds
    // a header plus the three breach rows; category summary lines are not written to it.
    const QStringList rows = QString::fromUtf8(bytes.mid(3)).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    QCOMPARE(rows.size(), 1 + 3);
    QVERIFY2(rows[1].startsWith(Period(2) + QStringLiteral(",收,")), qPrintable(rows[1]));
    // Fields that contain commas are wrapped in double quotes.
    QVERIFY2(rows[1].endsWith(QStringLiteral(",\"借方必有 1001,1002\",\"1122,100201\"")), qPrintable(rows[1]));
    // Hidden files are listed too, so any temporary file the writer left behind would make this
    // comparison fail.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"审计.csv"});

    // --gaps reports only numbering gaps, and it uses the same exit code 4 when one is found. The
    // demo ledger has a single gap: 付 in period 3 lacks number 17.
    const HostRun gaps = Audit({"--ledger", url, "--gaps"});
    QCOMPARE(gaps.exitCode, 4);
    QCOMPARE(gaps.out, QStringList{QStringLiteral("付 %1: 缺 17").arg(Period(3))});

    // --sign and --period narrow both the breach lines and the category lines, leaving one of each
    // here.
    const HostRun one = Audit({"--ledger", url, "--sign", "转", "--period", "9"});
    QCOMPARE(one.exitCode, 4);
    QCOMPARE(one.out.size(), 2);
    QVERIFY(one.out[0].startsWith(Period(9) + QStringLiteral("\t转\t")));
    QVERIFY(one.out[1].startsWith(QStringLiteral("类别\t转\t")));

    // Period 1 has no breaches, so all three category lines end with zero violations and the exit
    // code is 0.
    const HostRun clean = Audit({"--ledger", url, "--period", "1"});
    QCOMPARE(clean.exitCode, 0);
    QCOMPARE(clean.out.size(), 3);
    for (const QString &line : clean.out)
        QVERIFY2(line.endsWith(QStringLiteral("\t违反 0")), qPrintable(line));
}

void TestAuditCommand::exitCodes_data()
{
    // Exit codes: 2 for bad arguments, 1 for a failed run, 0 when nothing is found, and 4 when
    // something is found. Rows with withLedger false supply their own --ledger or none at all.
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<bool>("withLedger");
    QTest::addColumn<int>("exitCode");

    QTest::newRow("bad arguments: no ledger") << QStringList{} << false << 2;
    QTest::newRow("bad arguments: ledger without a value") << QStringList{"--ledger"} << false << 2;
    QTest::newRow("bad arguments: unknown option") << QStringList{"--sorted"} << true << 2;
    QTest::newRow("bad arguments: period not a number") << QStringList{"--period", "三"} << true << 2;
    // Periods start at 1, so 0 is rejected as a bad argument, not reported as an empty result.
    QTest::newRow("bad arguments: period 0") << QStringList{"--period", "0"} << true << 2;
    // --csv cannot be combined with --gaps.
    QTest::newRow("bad arguments: csv with gaps") << QStringList{"--gaps", "--csv", "x.csv"} << true << 2;
    QTest::newRow("bad arguments: a stray word") << QStringList{"now"} << true << 2;
    QTest::newRow("failed: ledger that does not exist") << QStringList{"--ledger", "/nonexistent/ledger.db"} << false << 1;
    QTest::newRow("failed: unknown operator") << QStringList{"--operator", "nobody"} << true << 1;
    QTest::newRow("failed: csv folder missing") << QStringList{"--csv", "/nonexistent/folder/a.csv"} << true << 1;
    // These rows are narrowed further in exitCodes, to period 1 or to sign 收, so that nothing is
    // found.
    QTest::newRow("nothing found: restrictions") << QStringList{} << true << 0;
    QTest::newRow("nothing found: numbering") << QStringList{"--gaps"} << true << 0;
    QTest::newRow("found: restrictions") << QStringList{"--period", "2"} << true << 4;
    QTest::newRow("found: numbering") << QStringList{"--gaps", "--sign", "付"} << true << 4;
}

void TestAuditCommand::exitCodes()
{
    QFETCH(QStringList, args);
    QFETCH(bool, withLedger);
    QFETCH(int, exitCode);
    AuditLedger ledger(Engine::Sqlite);
    // Each category string reads "sign itype codes". 收 and 付 must both carry 1001 on the debit
    // side; each line string reads "sign period number account side".
    ledger.Categories({"收 1 1001", "付 2 1001"});
    // Period 1 keeps every rule; period 2 breaks 收; 付 skips number 1 in period 3.
    ledger.Lines({"收 1 1 1001 D", "收 1 1 6001 C", "收 2 1 6602 D", "收 2 1 2202 C", "付 3 2 6602 D", "付 3 2 1001 C"});
    // In period 1 voucher 收 1 has no findings, and 收 has no numbering gap. Period 2 breaks 收's
    // rule, and 付 skips number 1, which the "found" rows rely on.
    const bool found = exitCode == 4;
    const bool clean = exitCode == 0;
    if (clean)
        args << (args.contains("--gaps") ? QStringList{"--sign", "收"} : QStringList{"--period", "1"});
    // The ledger option goes first and the row's own options follow it, so a row's stray word or
    // unknown option is still seen.
    if (withLedger)
        args = QStringList{"--ledger", ledger.db->DisplayUrl()} + args;

    const HostRun run = Audit(args);

    QCOMPARE(run.exitCode, exitCode);
    // A bad argument prints nothing on stdout.
    if (exitCode == 2)
        QCOMPARE(run.out, QStringList{});
    if (found)
        QVERIFY(!run.out.isEmpty());
    // Failures and bad arguments write a message prefixed "vcatset: " to stderr; runs that find
    // something or nothing leave stderr empty.
    if (exitCode == 1 || exitCode == 2)
        QVERIFY2(run.errBytes.startsWith("vcatset: "), run.errBytes.constData());
    else
        QCOMPARE(run.errBytes, QByteArray());
}

void TestAuditCommand::pluginGivesLinesAndCsv_data() { EngineRows(); }

void TestAuditCommand::pluginGivesLinesAndCsv()
{
    QFETCH(Engine, engine);
    VCAT_REQUIRE_ENGINE(engine);
    QPluginLoader loader(QStringLiteral(VCAT_PLUGIN_FILE));
    // qobject_cast yields null if loading fails or the instance does not implement VcatAudit, and
    // errorString then explains why.
    auto *audit = qobject_cast<vcat::VcatAudit *>(loader.instance());
    QVERIFY2(audit, qPrintable(loader.errorString()));
    AuditLedger ledger(engine);
    // 现 has type 4 with no accounts, so each of its vouchers breaks "must have" against an empty
    // list. 记's null type means no restriction, so it is checked but never breached.
    ledger.Categories({"收 1 1001,1002", "现 4 -", "记 null -"});
    ledger.Lines({"收 2 5 6602 D 3", "收 2 5 1001 C 3", "现 2 1 1001 D", "现 2 1 6001 C", "记 2 1 6602 D", "记 2 1 2202 C"});
    const auto session = vcat::ledger::OpenSession(ledger.db->DisplayUrl(), QStringLiteral("demo"));
    const QString year = QString::number(session.ledger->FiscalYear());

    // An empty filter audits every category.
    const vcat::RestrictionAudit found = audit->CheckRestrictions(session.ledger, {});
    const QList<QStringList> rows = audit->RestrictionRows(session.ledger, found);

    // Breach rows come first in period order, then one summary row per category, with the same
    // fields the command prints. Accounts follow line order, so 收 5 gives "6602,1001".
    QCOMPARE(rows, (QList<QStringList>{{year + "-02", "收", "5", "2026-02-03", "借方必有 1001,1002", "6602,1001"},
                                       {year + "-02", "现", "1", "2026-02-10", "凭证必有（未设限制科目）", "1001,6001"},
                                       {"类别", "收", "收凭证", "借方必有 1001,1002", "检查 1", "违反 1"},
                                       {"类别", "现", "现凭证", "凭证必有（未设限制科目）", "检查 1", "违反 1"},
                                       {"类别", "记", "记凭证", "无限制", "检查 1", "违反 0"}}));

    // The CSV replaces what stood under its name.
    QTemporaryDir dir;
    // The file is pre-filled with 4096 bytes so that a writer that did not truncate would leave
    // trailing x's and fail the exact comparison below.
    const QString path = QDir(dir.path()).filePath(QStringLiteral("out.csv"));
    QFile old(path);
    QVERIFY(old.open(QIODevice::WriteOnly));
    old.write(QByteArray(4096, 'x'));
    old.close();
    QString error;
    QVERIFY2(audit->WriteRestrictionCsv(session.ledger, found, path, error), qPrintable(error));
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    QVERIFY(bytes.startsWith("\xEF\xBB\xBF"));
    // Only the header and the breach rows go to the CSV, with comma-bearing fields quoted.
    QCOMPARE(QString::fromUtf8(bytes.mid(3)),
             QStringLiteral("会计期间,类别字,凭证号,制单日期,违反的限制,科目\r\n")
                 + year + "-02,收,5,2026-02-03,\"借方必有 1001,1002\",\"6602,1001\"\r\n"
                 + year + "-02,现,1,2026-02-10,凭证必有（未设限制科目）,\"1001,6001\"\r\n");
    // A path in a missing subfolder makes the write return false and fill error.
    QVERIFY(!audit->WriteRestrictionCsv(session.ledger, found, dir.filePath("missing/out.csv"), error));
    QVERIFY(!error.isEmpty());
}

void TestAuditCommand::unbalancedVouchersNamed_data()
{
    QTest::addColumn<Engine>("engine");
    QTest::addColumn<QStringList>("lines"); // "account debit credit" of voucher 记 1 1, as another program wrote them
    QTest::addColumn<QString>("finding");   // empty: the voucher balances

    // Each row name is prefixed with the engine name so names stay unique across engines.
    vcat::test::ForEachEngine([](Engine e, const QByteArray &engine) {
        auto row = [&](const char *name) -> QTestData & {
            return QTest::newRow(qPrintable(QString::fromLatin1(engine) + QLatin1Char('/') + QLatin1String(name))) << e;
        };
        row("debits exceed credits") << QStringList{"6602 1010.00 0", "1001 0 1000.00"}
                                     << QStringLiteral("借贷不平：借方合计 1010.00，贷方合计 1000.00");
        // 0.10 + 0.20 gives 0.30 debit against 0.31 credit, so the voucher is one cent out and
        // named.
        row("a cent more on the credit side") << QStringList{"6602 0.10 0", "6602 0.20 0", "1001 0 0.31"}
                                              << QStringLiteral("借贷不平：借方合计 0.30，贷方合计 0.31");
        // In binary floating point 0.1 + 0.2 is not exactly 0.3, yet this voucher must balance, so
        // the sums have to be exact in cents.
        row("cents that binary fractions miss balance") << QStringList{"6602 0.10 0", "6602 0.20 0", "1001 0 0.30"}
                                                        << QString();
        // 9999999999999.99 + 0.01 equals 10000000000000.00, a total larger than any single line,
        // and it must still balance.
        row("sums past the largest line that balance") << QStringList{"6602 9999999999999.99 0", "6602 0.01 0", "1001 0 10000000000000.00"}
                                          << QString();
        // The rows below need malformed amounts stored as given, which only SQLite allows here.
        if (e != Engine::Sqlite)
            return;
        // SQLite keeps what it was given; a numeric(18,2) column on PostgreSQL would have rounded it.
        row("sqlite: amounts of more than two decimals")
            << QStringList{"6602 0.004 0", "6602 0.004 0", "6602 0.004 0", "1001 0 0"}
            << QStringLiteral("金额有误：3 行的金额不是两位小数或超出范围");
        row("sqlite: amounts past the column's range")
            << QStringList{"6602 1e17 0", "1001 0 3e17"} << QStringLiteral("金额有误：2 行的金额不是两位小数或超出范围");
        row("sqlite: an amount that is no number") << QStringList{"6602 abc 0", "1001 0 0"}
                                                   << QStringLiteral("金额有误：1 行的金额不是两位小数或超出范围");
    });
}

// A voucher whose debits and credits differ is named, whoever stored it, compared exactly as stored.
void TestAuditCommand::unbalancedVouchersNamed()
{
    QFETCH(Engine, engine);
    QFETCH(QStringList, lines);
    QFETCH(QString, finding);
    VCAT_REQUIRE_ENGINE(engine);
    AuditLedger ledger(engine);
    ledger.Categories({"记 0 -"});
    QStringList accounts;
    int lineNo = 0;
    for (const QString &l : lines) {
        const QStringList f = l.split(QLatin1Char(' '));
        // Amounts are bound as the row's text fields, not as parsed numbers, so each engine stores
        // them the way another program's insert would.
        ledger.db->Execute(QStringLiteral("INSERT INTO GL_accvouch (iperiod, ino_id, inid, dbill_date, csign, cdigest, "
                                          "ccode, md, mc) VALUES (1, 1, ?, ?, '记', '摘要', ?, ?, ?)"),
                           {++lineNo, QDate(AuditLedger::Year, 1, 10), f[0], f[1], f[2]});
        // Accounts are collected uniquely in first-seen order, which is the order the finding's
        // accounts field must show.
        if (!accounts.contains(f[0]))
            accounts << f[0];
    }

    const HostRun run = Audit({"--ledger", ledger.db->DisplayUrl()});

    QCOMPARE(run.errBytes, QByteArray());
    // 记 has type 0, so its category line always shows no restriction and zero violations, even
    // when an imbalance is reported.
    const QString category = QStringLiteral("类别\t记\t记凭证\t无限制\t检查 1\t违反 0");
    // A balanced voucher leaves only the category line and exit code 0.
    if (finding.isEmpty()) {
        QCOMPARE(run.out, QStringList{category});
        QCOMPARE(run.exitCode, 0);
        return;
    }
    // An imbalance adds one breach-style line ahead of the category line and sets exit code 4,
    // even though the category's own violation count stays 0.
    QCOMPARE(run.out, (QStringList{QStringList{Period(1), "记", "1", QStringLiteral("%1-01-10").arg(AuditLedger::Year),
                                               finding, accounts.join(QLatin1Char(','))}
                                       .join(QLatin1Char('\t')),
                                   category}));
    QCOMPARE(run.exitCode, 4);
}

QTEST_GUILESS_MAIN(TestAuditCommand)
#include "tst_audit_command.moc"
