/*
 * Runs the built vcatset program's list command as a child process and checks its exact stdout,
 * stderr and exit code. The first test builds an empty demo ledger on each test engine, inserts
 * categories straight into dsign and dsigns, and compares the printed table line for line. The
 * second test feeds bad argument sets, each with its expected exit code, and needs one error line
 * and an empty stdout.
 */
#include "DemoLedger.h"
#include "TestDatabases.h"

#include <QProcess>
#include <QTest>

using vcat::data::Engine;
using vcat::test::EngineName;

// `vcatset list` against a real ledger: what it prints and how it fails.
class TestListCommand : public QObject {
    Q_OBJECT

private slots:
    void listsCategoriesAsTheEditorShowsThem_data();
    void listsCategoriesAsTheEditorShowsThem();
    void refusesWhatItCannotList_data();
    void refusesWhatItCannotList();
};

namespace {

// exitCode stays -1 unless the child exited normally, so a crash never matches an expected 0, 1 or
// 2.
struct Run {
    int exitCode = -1;
    QString out;
    QString err;
};

Run RunVcatset(const QStringList &args)
{
    QProcess process;
    process.start(QStringLiteral(VCATSET_EXE), QStringList{"list"} + args);
    // Output is read only after this wait, so everything the child wrote before exiting is
    // collected.
    process.waitForFinished(60000);
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            QString::fromUtf8(process.readAllStandardOutput()), QString::fromUtf8(process.readAllStandardError())};
}

} // namespace

void TestListCommand::listsCategoriesAsTheEditorShowsThem_data()
{
    QTest::addColumn<Engine>("engine");
    for (Engine e : vcat::test::TestEngines())
        QTest::newRow(qPrintable(EngineName(e))) << e;
}

void TestListCommand::listsCategoriesAsTheEditorShowsThem()
{
    QFETCH(Engine, engine);
    VCAT_REQUIRE_ENGINE(engine);
    auto db = vcat::test::NewTestDatabase(engine);
    vcat::ledger::CreateDemoLedger(*db, vcat::ledger::DemoKind::Empty);
    // Rows go in out of isignseq order (2, 1, 3) while the expected output runs ', 收, 付, so the
    // listing is ordered by isignseq.
    const QString insert = QStringLiteral("insert into dsign (csign, isignseq, ctext, itype) values (?, ?, ?, ?)");
    db->Execute(insert, {"收", 2, "收款凭证", 1});
    db->Execute(insert, {"'", 1, "O'Brien 😀", 0});
    // Null text and type must print as empty fields, not as a type label.
    db->Execute(insert, {"付", 3, QVariant(), QVariant()});
    // Codes go in as 1002 then 1001 and are expected back as "1002,1001", so the listing keeps
    // insertion order rather than sorting.
    for (const char *code : {"1002", "1001"})
        db->Execute("insert into dsigns (csign, ccode) values ('收', ?)", {QString::fromLatin1(code)});
    db->Execute("insert into dsigns (csign, ccode) values ('''', '1001')"); // unrestricted: not shown

    const Run run = RunVcatset({"--ledger", db->DisplayUrl()});

    QCOMPARE(run.err, QString());
    QCOMPARE(run.exitCode, 0);
    // Tab-separated fields: sign, text, type label, allowed codes; the quote and the emoji check
    // that text passes through unescaped.
    QCOMPARE(run.out, QStringLiteral("'\tO'Brien 😀\t无限制\t\n"
                                     "收\t收款凭证\t借方必有\t1002,1001\n"
                                     "付\t\t\t\n"));
}

void TestListCommand::refusesWhatItCannotList_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("exitCode");

    // Exit code 2 for unusable arguments, 1 for a ledger that cannot be opened.
    QTest::newRow("list: no ledger given") << QStringList{} << 2;
    QTest::newRow("list: ledger without a value") << QStringList{"--ledger"} << 2;
    QTest::newRow("list: unknown option") << QStringList{"--ledger", "x.db", "--sorted", "yes"} << 2;
    QTest::newRow("list: ledger that does not exist") << QStringList{"--ledger", "/nonexistent/ledger.db"} << 1;
}

void TestListCommand::refusesWhatItCannotList()
{
    QFETCH(QStringList, args);
    QFETCH(int, exitCode);

    const Run run = RunVcatset(args);

    QCOMPARE(run.exitCode, exitCode);
    QCOMPARE(run.out, QString());
    // Exactly one error line, prefixed with the program name.
    QCOMPARE(run.err.count(QLatin1Char('\n')), 1);
    QVERIFY(run.err.startsWith(QStringLiteral("vcatset: ")));
}

QTEST_GUILESS_MAIN(TestListCommand)
#include "tst_list_command.moc"
