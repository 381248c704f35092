/*
 * Tests the restriction and numbering audits against real ledgers, each case once per engine and
 * skipped or failed through VCAT_REQUIRE_ENGINE when PostgreSQL has no server. A case builds an
 * AuditLedger from short category and line texts, runs vcat::audit::CheckRestrictions or
 * CheckNumbering with a sign and period filter, and compares the result flattened to strings by
 * Breaches, Summary or NumberingLines. An empty sign with period 0 checks every category and
 * period, as the unfiltered rows show. Further cases pin the date and accounts a breach carries,
 * many breaches at once, and voucher numbers past 32 and 64 bits.
 */
#include "AuditLedger.h"
#include "NumberingCheck.h"
#include "AuditLines.h"
#include "RestrictionCheck.h"

#include <QTest>

using vcat::data::Engine;
using vcat::test::AuditLedger;

// The two checks against real ledgers: which vouchers break their category's restriction, and
// where the numbering has gaps or shared numbers.
class TestAuditChecks : public QObject {
    Q_OBJECT

private slots:
    // Qt Test runs each _data slot before its namesake and then runs the namesake once per row it
    // added.
    void restrictions_data();
    void restrictions();
    void breachCarriesDateAndAccounts_data();
    void breachCarriesDateAndAccounts();
    void everyBreachGetsItsLines_data();
    void everyBreachGetsItsLines();
    void numbering_data();
    void numbering();
    void numbersAtTheWidthStored_data();
    void numbersAtTheWidthStored();
    void numberNoIntegerHoldsIsRefused();
};

namespace {

// "sign period number" of every breach, in the order found.
QStringList Breaches(const vcat::RestrictionAudit &audit)
{
    // Joined with spaces so a mismatch prints the voucher keys side by side, e.g. "收 1 2" for sign
    // 收, period 1, number 2.
    QStringList found;
    for (const vcat::AuditBreach &b : audit.breaches)
        found << QStringLiteral("%1 %2 %3").arg(b.sign).arg(b.period).arg(b.number);
    return found;
}

// "sign checked breaking" of every category, in display order.
QStringList Summary(const vcat::RestrictionAudit &audit)
{
    // checked counts the vouchers of the category that were examined and breaking those that
    // broke; e.g. "收 2 1" is two vouchers, one breaking.
    QStringList found;
    for (const vcat::AuditCategory &c : audit.categories)
        found << QStringLiteral("%1 %2 %3").arg(c.sign).arg(c.checked).arg(c.breaking);
    return found;
}

} // namespace

void TestAuditChecks::restrictions_data()
{
    QTest::addColumn<Engine>("engine");
    QTest::addColumn<QStringList>("categories");
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QString>("sign");
    QTest::addColumn<int>("period");
    QTest::addColumn<QStringList>("breaches");
    QTest::addColumn<QStringList>("summary");

    vcat::test::ForEachEngine([](Engine e, const QByteArray &engine) {
        // The references to e and engine stay valid because row is only called inside this lambda;
        // returning QTestData& lets the remaining columns chain after the engine, and the row name
        // reads e.g. "sqlite/must have: ...".
        auto row = [&](const char *name) -> QTestData & { return QTest::newRow(qPrintable(QString::fromLatin1(engine) + QLatin1Char('/') + QLatin1String(name))) << e; };
        // Columns after the engine: categories, lines, sign filter, period filter, expected
        // breaches, expected summary. Here voucher 1 debits 1001 and holds, voucher 2 only credits
        // 1001 and breaks, so one breach out of two checked.
        row("debit must have: a debit on the account holds, a credit only breaks")
            << QStringList{"收 1 1001"}
            << QStringList{"收 1 1 1001 D", "收 1 1 6001 C", "收 1 2 6001 D", "收 1 2 1001 C"} << QString() << 0
            << QStringList{"收 1 2"} << QStringList{"收 2 1"};
        row("credit must have: a credit on the account holds, a debit only breaks")
            << QStringList{"付 2 1001"}
            << QStringList{"付 1 1 6602 D", "付 1 1 1001 C", "付 1 2 1001 D", "付 1 2 6001 C"} << QString() << 0
            << QStringList{"付 1 2"} << QStringList{"付 2 1"};
        row("must not have: no line on the account holds, any line breaks")
            << QStringList{"转 3 1001,1002"}
            << QStringList{"转 1 1 6401 D", "转 1 1 1405 C", "转 1 2 6602 D", "转 1 2 1002 C"} << QString() << 0
            << QStringList{"转 1 2"} << QStringList{"转 2 1"};
        row("must have: a line on either side holds, none breaks")
            << QStringList{"现 4 1001"}
            << QStringList{"现 1 1 1001 D", "现 1 1 6001 C", "现 1 2 6602 D", "现 1 2 1001 C", "现 1 3 6602 D",
                           "现 1 3 2202 C"}
            << QString() << 0 << QStringList{"现 1 3"} << QStringList{"现 3 1"};
        // Matching is by prefix of the line's account: a restricted code covers its sub-accounts,
        // while the next row shows a sub-account code does not cover its parent.
        row("sub-account: a line on 100201 matches the restricted 1002")
            << QStringList{"收 1 1002"} << QStringList{"收 1 1 100201 D", "收 1 1 6001 C"} << QString() << 0
            << QStringList{} << QStringList{"收 1 0"};
        row("sub-account: the parent 1002 does not match the restricted 100201")
            << QStringList{"收 1 100201"} << QStringList{"收 1 1 1002 D", "收 1 1 6001 C"} << QString() << 0
            << QStringList{"收 1 1"} << QStringList{"收 1 1"};
        row("sub-account: must not have 1002 is broken by 100202")
            << QStringList{"转 3 1002"} << QStringList{"转 1 1 6602 D", "转 1 1 100202 C"} << QString() << 0
            << QStringList{"转 1 1"} << QStringList{"转 1 1"};
        // Side 0 stores md and mc as 0, so the line on 1001 exists but carries no debit and the
        // voucher still breaks.
        row("debit must have: a line on the account without an amount is no debit")
            << QStringList{"收 1 1001"} << QStringList{"收 1 1 1001 0", "收 1 1 6001 D", "收 1 1 1122 C"} << QString()
            << 0 << QStringList{"收 1 1"} << QStringList{"收 1 1"};
        // The three rows that follow give itype as Null, 0 and 7; each is checked and none breaks.
        row("Null type: holds whatever its accounts and lines")
            << QStringList{"记 null 1001"} << QStringList{"记 1 1 6602 D", "记 1 1 2202 C"} << QString() << 0
            << QStringList{} << QStringList{"记 1 0"};
        row("no restriction: holds whatever its stored accounts")
            << QStringList{"记 0 1001"} << QStringList{"记 1 1 6602 D", "记 1 1 2202 C"} << QString() << 0
            << QStringList{} << QStringList{"记 1 0"};
        row("type outside 0 to 4: holds, as the editor reads it as no type")
            << QStringList{"记 7 1001"} << QStringList{"记 1 1 6602 D", "记 1 1 2202 C"} << QString() << 0
            << QStringList{} << QStringList{"记 1 0"};
        // "-" stores no rows in dsigns: must-have types 1 and 4 then have no account to satisfy
        // them, while type 3 in the next row has nothing to avoid.
        row("no restricted accounts: must have is broken by every voucher")
            << QStringList{"收 1 -", "现 4 -"}
            << QStringList{"收 1 1 1001 D", "收 1 1 6001 C", "现 1 1 1001 D", "现 1 1 6001 C"} << QString() << 0
            << QStringList{"收 1 1", "现 1 1"} << QStringList{"收 1 1", "现 1 1"};
        row("no restricted accounts: must not have holds for every voucher")
            << QStringList{"转 3 -"} << QStringList{"转 1 1 1001 D", "转 1 1 6001 C"} << QString() << 0
            << QStringList{} << QStringList{"转 1 0"};
        // ",1001" splits into "" and "1001", so an empty code is stored beside 1001; the voucher
        // touches neither and breaks.
        row("an empty restricted code matches no account")
            << QStringList{"现 4 ,1001"} << QStringList{"现 1 1 6602 D", "现 1 1 2202 C"} << QString() << 0
            << QStringList{"现 1 1"} << QStringList{"现 1 1"};
        // 收 2 1 and 付 2 1 share period and number but are separate vouchers: 付 1 1 lacks a 1001
        // credit and 收 2 1 lacks a 1001 debit, while the other two hold.
        row("one voucher per period, sign and number")
            << QStringList{"收 1 1001", "付 2 1001"}
            << QStringList{"收 1 1 1001 D", "收 1 1 6001 C", "付 1 1 6602 D", "付 1 1 2202 C", "收 2 1 6602 D",
                           "收 2 1 2202 C", "付 2 1 6602 D", "付 2 1 1001 C"}
            << QString() << 0 << QStringList{"付 1 1", "收 2 1"} << QStringList{"收 2 1", "付 2 1"};
        // Period 2 leaves 收 2 1 (breaks) and 收 2 2 (debits 1001, holds); the period-1 voucher is
        // not counted at all.
        row("period filter: only that period's vouchers are checked")
            << QStringList{"收 1 1001"}
            << QStringList{"收 1 1 6602 D", "收 1 1 2202 C", "收 2 1 6602 D", "收 2 1 2202 C", "收 2 2 1001 D",
                           "收 2 2 6001 C"}
            << QString() << 2 << QStringList{"收 2 1"} << QStringList{"收 2 1"};
        row("sign filter: only that category")
            << QStringList{"收 1 1001", "付 2 1001"}
            << QStringList{"收 1 1 6602 D", "收 1 1 2202 C", "付 1 1 6602 D", "付 1 1 2202 C"} << QStringLiteral("付")
            << 0 << QStringList{"付 1 1"} << QStringList{"付 1 1"};
        // 付 has no vouchers but still appears in the summary with both counts at zero.
        row("a category without vouchers is summed up with none")
            << QStringList{"收 1 1001", "付 2 1001"} << QStringList{"收 1 1 1001 D", "收 1 1 6001 C"} << QString() << 0
            << QStringList{} << QStringList{"收 1 0", "付 0 0"};
    });
}

void TestAuditChecks::restrictions()
{
    QFETCH(Engine, engine);
    QFETCH(QStringList, categories);
    QFETCH(QStringList, lines);
    QFETCH(QString, sign);
    QFETCH(int, period);
    QFETCH(QStringList, breaches);
    QFETCH(QStringList, summary);
    VCAT_REQUIRE_ENGINE(engine);
    AuditLedger ledger(engine);
    ledger.Categories(categories);
    ledger.Lines(lines);

    // The filter is built from the row's sign and period; an empty sign and period 0 mean no
    // filter in these rows.
    const vcat::RestrictionAudit audit = vcat::audit::CheckRestrictions(*ledger.db, {sign, period});

    QCOMPARE(Breaches(audit), breaches);
    QCOMPARE(Summary(audit), summary);
}

void TestAuditChecks::breachCarriesDateAndAccounts_data()
{
    QTest::addColumn<Engine>("engine");
    vcat::test::ForEachEngine([](Engine e, const QByteArray &engine) { QTest::newRow(qPrintable(QString::fromLatin1(engine) + "/three lines")) << e; });
}

void TestAuditChecks::breachCarriesDateAndAccounts()
{
    QFETCH(Engine, engine);
    VCAT_REQUIRE_ENGINE(engine);
    AuditLedger ledger(engine);
    ledger.Categories({"付 2 1001,1002"});
    // Two lines on one account: it is listed once, in line order; the earliest date stands. It
    // balances, so the rule is its only finding.
    ledger.Lines({"付 3 7 660201 D 21", "付 3 7 2202 C 20", "付 3 7 660201 D 21", "付 3 7 2202 C 22"});

    const vcat::RestrictionAudit audit = vcat::audit::CheckRestrictions(*ledger.db, {});

    QCOMPARE(audit.breaches.size(), 1);
    // The second line's day 20 is neither the first line's date nor the last, so only the minimum
    // over the lines can give it.
    QCOMPARE(audit.breaches[0].date, QDate(AuditLedger::Year, 3, 20));
    QCOMPARE(audit.breaches[0].accounts, (QStringList{"660201", "2202"}));
    QCOMPARE(audit.categories.size(), 1);
    QCOMPARE(audit.categories[0].codes, (QStringList{"1001", "1002"}));
    // itype comes back from the stored category, 2 as given in "付 2 1001,1002".
    QCOMPARE(audit.categories[0].itype.toInt(), 2);
}

void TestAuditChecks::everyBreachGetsItsLines_data()
{
    QTest::addColumn<Engine>("engine");
    vcat::test::ForEachEngine([](Engine e, const QByteArray &engine) { QTest::newRow(qPrintable(QString::fromLatin1(engine) + "/250 breaking vouchers")) << e; });
}

// More breaking vouchers than one read of their lines takes: each still gets its own lines.
void TestAuditChecks::everyBreachGetsItsLines()
{
    QFETCH(Engine, engine);
    VCAT_REQUIRE_ENGINE(engine);
    AuditLedger ledger(engine);
    ledger.Categories({"收 1 1001", "付 2 1001"});
    QStringList lines;
    // 125 numbers in each of two categories make 250 vouchers, all breaking: 收 debits 6602 not
    // 1001, and 付 credits 2211 not 1001. Days 1 + n % 28 run from 1 to 28, e.g. n = 28 gives day
    // 1, so every date exists in April.
    for (int n = 1; n <= 125; ++n) {
        const QString day = QString::number(1 + n % 28);
        lines << QStringLiteral("收 4 %1 6602 D %2").arg(n).arg(day) << QStringLiteral("收 4 %1 2202 C %2").arg(n).arg(day)
              << QStringLiteral("付 4 %1 1405 D %2").arg(n).arg(day) << QStringLiteral("付 4 %1 2211 C %2").arg(n).arg(day);
    }
    ledger.Lines(lines);

    const vcat::RestrictionAudit audit = vcat::audit::CheckRestrictions(*ledger.db, {});

    QCOMPARE(audit.breaches.size(), 250);
    for (const vcat::AuditBreach &b : audit.breaches) {
        const bool receipt = b.sign == QStringLiteral("收");
        QCOMPARE(b.accounts, receipt ? QStringList({"6602", "2202"}) : QStringList({"1405", "2211"}));
        // The expected date is derived from the number exactly as the lines were written, so a
        // breach holding another voucher's lines or date fails here.
        QCOMPARE(b.date, QDate(AuditLedger::Year, 4, 1 + b.number % 28));
    }
}

void TestAuditChecks::numbering_data()
{
    QTest::addColumn<Engine>("engine");
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<int>("period");
    QTest::addColumn<QStringList>("expected");

    vcat::test::ForEachEngine([](Engine e, const QByteArray &engine) {
        auto row = [&](const char *name) -> QTestData & { return QTest::newRow(qPrintable(QString::fromLatin1(engine) + QLatin1Char('/') + QLatin1String(name))) << e; };
        // Each expected line is "sign year-period:" then the missing numbers, single or as ranges
        // joined by ", ", and after "; " the numbers shared by more than one voucher.
        row("no gap") << QStringList{"付 3 1 1001 C", "付 3 2 1001 C", "付 3 3 1001 C"} << 0 << QStringList{};
        row("gap at the start") << QStringList{"付 3 3 1001 C", "付 3 4 1001 C"} << 0
                                << QStringList{"付 2026-03: 缺 1-2"};
        // Numbers 1, 2, 5, 7: 3 and 4 are missing as one range, 6 alone.
        row("gaps in the middle, a range and a single number")
            << QStringList{"付 3 1 1001 C", "付 3 2 1001 C", "付 3 5 1001 C", "付 3 7 1001 C"} << 0
            << QStringList{"付 2026-03: 缺 3-4, 6"};
        row("gap at the end, just below the highest number")
            << QStringList{"付 3 1 1001 C", "付 3 2 1001 C", "付 3 3 1001 C", "付 3 5 1001 C"} << 0
            << QStringList{"付 2026-03: 缺 4"};
        // Number 2 has lines on day 10 and day 12, so two vouchers carry it.
        row("shared number: two dates under one number")
            << QStringList{"付 3 1 1001 C", "付 3 2 6602 D 10", "付 3 2 1001 C 10", "付 3 2 6602 D 12", "付 3 2 1001 C 12"}
            << 0 << QStringList{"付 2026-03: 重号 2"};
        row("shared number: one date, a line number twice")
            << QStringList{"付 3 1 6602 D 10 1", "付 3 1 1001 C 10 2", "付 3 1 6602 D 10 1", "付 3 1 1001 C 10 2"}
            << 0 << QStringList{"付 2026-03: 重号 1"};
        row("gap and shared number in one line")
            << QStringList{"付 3 1 1001 C 10", "付 3 1 1001 C 11 2", "付 3 3 1001 C"} << 0
            << QStringList{"付 2026-03: 缺 2; 重号 1"};
        // 收 period 3 has 1 and 2, no gap; 付 period 3 has only 2, so 1 is missing; 付 period 4 has
        // 1; 收 period 4 has only 3, so 1-2 are missing.
        row("each period and category numbers on its own")
            << QStringList{"收 3 1 1001 D", "收 3 2 1001 D", "付 3 2 1001 C", "付 4 1 1001 C", "收 4 3 1001 D"} << 0
            << QStringList{"付 2026-03: 缺 1", "收 2026-04: 缺 1-2"};
        // Period 4 alone is checked, so period 3 missing its 1 is not reported.
        row("period filter") << QStringList{"付 3 2 1001 C", "付 4 2 1001 C"} << 4
                             << QStringList{"付 2026-04: 缺 1"};
    });
}

void TestAuditChecks::numbering()
{
    QFETCH(Engine, engine);
    QFETCH(QStringList, lines);
    QFETCH(int, period);
    QFETCH(QStringList, expected);
    VCAT_REQUIRE_ENGINE(engine);
    AuditLedger ledger(engine);
    // Both signs of the numbering rows are defined as categories, so every voucher belongs to a
    // known category.
    ledger.Categories({"收 1 1001", "付 2 1001"});
    ledger.Lines(lines);

    const auto findings = vcat::audit::CheckNumbering(*ledger.db, {QString(), period});

    // NumberingLines takes the year to print each period as a month, e.g. period 3 as 2026-03.
    QCOMPARE(vcat::audit::NumberingLines(AuditLedger::Year, findings), expected);
}

void TestAuditChecks::numbersAtTheWidthStored_data()
{
    QTest::addColumn<Engine>("engine");
    vcat::test::ForEachEngine([](Engine e, const QByteArray &engine) { QTest::newRow(qPrintable(QString::fromLatin1(engine) + "/number 2^32 + 2")) << e; });
}

// A number past 32 bits is that voucher's own: cut to 32 bits it would be 2, a voucher that holds.
void TestAuditChecks::numbersAtTheWidthStored()
{
    QFETCH(Engine, engine);
    VCAT_REQUIRE_ENGINE(engine);
    AuditLedger ledger(engine);
    // SQLite keeps 64 bits in any integer column; on PostgreSQL the ledger's owner widened it.
    if (engine == Engine::Postgres)
        ledger.db->Execute(QStringLiteral("ALTER TABLE GL_accvouch ALTER COLUMN ino_id TYPE bigint"));
    ledger.Categories({"收 1 1001"});
    // Vouchers 1 and 2 debit 1001 and hold; 4294967298 debits 6001 and only credits 1001, so it
    // breaks.
    ledger.Lines({"收 2 1 1001 D", "收 2 1 6001 C", "收 2 2 1001 D", "收 2 2 6001 C",
                  "收 2 4294967298 6001 D", "收 2 4294967298 1001 C"});
    const vcat::AuditFilter filter{QStringLiteral("收"), 2};

    const vcat::RestrictionAudit audit = vcat::audit::CheckRestrictions(*ledger.db, filter);

    QCOMPARE(Breaches(audit), QStringList{"收 2 4294967298"});
    // Accounts follow line order, 6001 before 1001.
    QCOMPARE(audit.breaches[0].accounts, (QStringList{"6001", "1001"}));
    // Three vouchers checked in period 2, one breaking.
    QCOMPARE(Summary(audit), QStringList{"收 3 1"});
    // Numbers 1, 2 and 4294967298 leave one gap from 3 up to one below the highest number.
    QCOMPARE(vcat::audit::NumberingLines(AuditLedger::Year, vcat::audit::CheckNumbering(*ledger.db, filter)),
             QStringList{"收 2026-02: 缺 3-4294967297"});
}

// SQLite keeps a number past 64 bits as a real: both checks refuse it by name.
void TestAuditChecks::numberNoIntegerHoldsIsRefused()
{
    AuditLedger ledger(Engine::Sqlite);
    ledger.Categories({"收 1 1001"});
    ledger.Lines({"收 2 1 1001 D", "收 2 1 6001 C"});
    // 1e19 is larger than the largest signed 64-bit integer, so it is bound as a double.
    ledger.db->Execute(QStringLiteral("INSERT INTO GL_accvouch (iperiod, ino_id, inid, csign, ccode, md, mc) "
                                      "VALUES (2, ?, 1, ?, '6001', 100, 0)"),
                       {1e19, QStringLiteral("收")});
    const vcat::AuditFilter filter{QStringLiteral("收"), 2};

    // Both checks must refuse the same row; check 0 is the restriction audit, check 1 the
    // numbering audit.
    for (int check = 0; check < 2; ++check) {
        try {
            if (check == 0)
                vcat::audit::CheckRestrictions(*ledger.db, filter);
            else
                vcat::audit::CheckNumbering(*ledger.db, filter);
            // Reached only if the check returned normally.
            QFAIL("a number past 64 bits was taken");
        } catch (const vcat::DataError &e) {
            // The description must begin with the field label and the number as printed; QVERIFY2
            // shows the whole description on failure.
            QVERIFY2(e.Description().startsWith(QStringLiteral("凭证号[1e+19]")), qPrintable(e.Description()));
        }
    }
}

// No widgets are needed, so the test runs under a QCoreApplication.
QTEST_GUILESS_MAIN(TestAuditChecks)
#include "tst_audit_checks.moc"
