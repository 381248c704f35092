/*
 * Checks that CheckVoucher, which judges a voucher from a CategoryRule and its lines before
 * storing, agrees with the CheckRestrictions audit over stored vouchers on every row of every
 * engine that ForEachEngine offers. Rule and CheckLines turn each row's compact text into the
 * check's inputs, and AuditLedger stores the same text, so one string feeds both judges. A second
 * table fixes the refusal text and the failing line indices without touching a database. A third
 * table reads a category back from a stored ledger through VoucherCheckService::ReadRule.
 */
#include "AuditLedger.h"
#include "FakeLedgerService.h"
#include "RestrictionCheck.h"
#include "VoucherCheck.h"
#include "VoucherCheckService.h"

#include <QTest>

using vcat::data::Engine;
using vcat::test::AuditLedger;

// The check a voucher gets before it is stored, against the audit's statement over stored
// vouchers: both must judge every voucher alike. Then what a refusal says.
class TestVoucherCheck : public QObject {
    Q_OBJECT

private slots:
    // Each _data slot builds the table that QtTest runs its same-named slot over, once per row.
    void agreesWithTheAudit_data();
    void agreesWithTheAudit();
    void refusal_data();
    void refusal();
    void ruleAsStored_data();
    void ruleAsStored();
};

namespace {

// "itype codes" as AuditLedger reads a category ("1 1001,1002", "null -"), without its sign.
vcat::CategoryRule Rule(const QString &sign, const QString &category)
{
    // Needs at least two space-separated fields, since f.at(1) is read whatever the first field
    // says.
    const QStringList f = category.split(QLatin1Char(' '));
    vcat::CategoryRule rule;
    rule.sign = sign;
    // For sign 收 this gives 收款凭证, the name every refusal text below begins with.
    rule.name = sign + QStringLiteral("款凭证");
    // "null" gives an invalid QVariant, kept apart from type 0; any other field goes through
    // toInt, so "7" yields 7 and non-numeric text yields 0.
    rule.itype = f.at(0) == QLatin1String("null") ? QVariant() : QVariant(f.at(0).toInt());
    // "-" leaves codes empty; otherwise the split keeps empty parts, so ",1001" yields {"",
    // "1001"}, the case the empty-code rows probe.
    if (f.at(1) != QLatin1String("-"))
        rule.codes = f.at(1).split(QLatin1Char(','));
    return rule;
}

// "account side" with side D (debit 100), C (credit 100) or 0 (no amount), as AuditLedger.
QList<vcat::VoucherCheckLine> CheckLines(const QStringList &lines)
{
    QList<vcat::VoucherCheckLine> out;
    for (const QString &l : lines) {
        const QStringList f = l.split(QLatin1Char(' '));
        // D sets only the debit to 100 and C only the credit; side "0" leaves both at 0, so "1001
        // 0" is a line on 1001 carrying no amount.
        out.append({f.at(0), f.at(1) == QLatin1String("D") ? 100.0 : 0.0, f.at(1) == QLatin1String("C") ? 100.0 : 0.0});
    }
    return out;
}

} // namespace

void TestVoucherCheck::agreesWithTheAudit_data()
{
    QTest::addColumn<Engine>("engine");
    QTest::addColumn<QString>("category");
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<bool>("holds");

    // The engine name prefixes each row name so rows from different engines are told apart.
    vcat::test::ForEachEngine([](Engine e, const QByteArray &engine) {
        auto row = [&](const char *name, const char *category, const QStringList &lines, bool holds) {
            QTest::newRow(qPrintable(QString::fromLatin1(engine) + QLatin1Char('/') + QLatin1String(name)))
                << e << QString::fromUtf8(category) << lines << holds;
        };
        row("debit must have: debit on the account", "1 1001", {"1001 D", "6001 C"}, true);
        row("debit must have: credit on the account only", "1 1001", {"6001 D", "1001 C"}, false);
        // A code covers its sub-accounts: code 1002 is met by a debit on 100201, while the next
        // row shows that parent 1002 does not meet code 100201.
        row("debit must have: debit on a sub-account", "1 1002", {"100201 D", "6001 C"}, true);
        row("debit must have: debit on the parent of the code", "1 100201", {"1002 D", "6001 C"}, false);
        // A line with no amount is neither a debit nor a credit for types 1 and 2, yet the type 3
        // and 4 rows below count it as present.
        row("debit must have: the account without an amount", "1 1001", {"1001 0", "6602 D", "2202 C"}, false);
        row("debit must have: no line on the account", "1 1001,1002", {"6602 D", "2202 C"}, false);
        // With no codes, types 1, 2 and 4 can never hold, while type 3 always holds.
        row("debit must have: no accounts set", "1 -", {"1001 D", "6001 C"}, false);
        row("credit must have: credit on the account", "2 1001", {"6602 D", "1001 C"}, true);
        row("credit must have: debit on the account only", "2 1001", {"1001 D", "6001 C"}, false);
        row("credit must have: credit on a sub-account", "2 1002", {"6602 D", "100201 C"}, true);
        row("credit must have: the account without an amount", "2 1001", {"1001 0", "6602 D", "2202 C"}, false);
        row("credit must have: no accounts set", "2 -", {"6602 D", "1001 C"}, false);
        row("must not have: no line on the accounts", "3 1001,1002", {"6602 D", "2202 C"}, true);
        row("must not have: a credit on the account", "3 1001,1002", {"6602 D", "1002 C"}, false);
        row("must not have: a line on a sub-account", "3 1002", {"6602 D", "100201 C"}, false);
        row("must not have: the account without an amount", "3 1001", {"1001 0", "6602 D", "2202 C"}, false);
        row("must not have: the parent of the code", "3 100201", {"1002 D", "6001 C"}, true);
        row("must not have: no accounts set", "3 -", {"1001 D", "6001 C"}, true);
        row("must have: a debit on the account", "4 1001", {"1001 D", "6001 C"}, true);
        row("must have: a credit on the account", "4 1001", {"6602 D", "1001 C"}, true);
        row("must have: a line on a sub-account", "4 6602", {"660203 D", "1001 C"}, true);
        row("must have: the account without an amount", "4 1001", {"1001 0", "6602 D", "2202 C"}, true);
        row("must have: no line on the account", "4 1001", {"6602 D", "2202 C"}, false);
        row("must have: no accounts set", "4 -", {"1001 D", "6001 C"}, false);
        row("must have: an empty code matches nothing", "4 ,1001", {"6602 D", "2202 C"}, false);
        // Type 0, a null type and any type outside 1 to 4 hold whatever the lines, even with codes
        // stored.
        row("no restriction: its stored accounts are ignored", "0 1001", {"6602 D", "2202 C"}, true);
        row("Null type: its stored accounts are ignored", "null 1001", {"6602 D", "2202 C"}, true);
        row("Null type without accounts", "null -", {"6602 D", "2202 C"}, true);
        row("a type outside 1 to 4", "7 1001", {"6602 D", "2202 C"}, true);
    });
}

void TestVoucherCheck::agreesWithTheAudit()
{
    QFETCH(Engine, engine);
    QFETCH(QString, category);
    QFETCH(QStringList, lines);
    QFETCH(bool, holds);
    VCAT_REQUIRE_ENGINE(engine);
    // One sign for the stored category, the stored lines and Rule, so both judges see the same
    // category.
    const QString sign = QStringLiteral("收");
    AuditLedger ledger(engine);
    ledger.Categories({sign + QLatin1Char(' ') + category});
    QStringList stored;
    for (const QString &l : lines)
        stored << QStringLiteral("%1 3 7 %2").arg(sign, l);
    ledger.Lines(stored);

    // The audit covers everything stored, which here is only this row's lines, so an empty breach
    // list means this voucher passed.
    const vcat::RestrictionAudit audit = vcat::audit::CheckRestrictions(*ledger.db, {});
    const vcat::VoucherVerdict verdict =
        vcat::check::CheckVoucher(Rule(sign, category), CheckLines(lines));

    // All three must equal holds, so a refused voucher must also carry a refusal text and one that
    // holds must carry none.
    QCOMPARE(audit.breaches.isEmpty(), holds);
    QCOMPARE(verdict.holds, holds);
    QCOMPARE(verdict.refusal.isEmpty(), holds);
}

void TestVoucherCheck::refusal_data()
{
    QTest::addColumn<QString>("category");
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QString>("refusal");
    QTest::addColumn<QList<int>>("failing");

    QTest::newRow("debit must have: names the accounts and the debit lines")
        << "1 1001,1002" << QStringList{"6602 D", "1001 C", "2202 D"}
        << QStringLiteral("收款凭证（收）：借方必有 1001、1002，本凭证借方没有这些科目") << QList<int>{0, 2};
    // Only the credit line, index 1, fails; the 1001 line with no amount is not a credit line.
    QTest::newRow("credit must have: the credit lines")
        << "2 1001" << QStringList{"1001 D", "6001 C", "1001 0"}
        << QStringLiteral("收款凭证（收）：贷方必有 1001，本凭证贷方没有这些科目") << QList<int>{1};
    // Type 3 flags every line under a code, with or without an amount: 100201 and 1001 at indices
    // 0 and 2, which the text cites one-based as 1 and 3.
    QTest::newRow("must not have: the lines on the accounts, by number")
        << "3 1001,1002" << QStringList{"100201 D", "6001 C", "1001 0"}
        << QStringLiteral("收款凭证（收）：凭证必无 1001、1002，本凭证第 1、3 行用了这些科目") << QList<int>{0, 2};
    // For type 4 every line is marked.
    QTest::newRow("must have: every line")
        << "4 1001" << QStringList{"6602 D", "2202 C"}
        << QStringLiteral("收款凭证（收）：凭证必有 1001，本凭证没有这些科目") << QList<int>{0, 1};
    // The empty code from ",1001" is not named, so the text equals the one for plain "4 1001".
    QTest::newRow("an empty code is not named")
        << "4 ,1001" << QStringList{"6602 D", "2202 C"}
        << QStringLiteral("收款凭证（收）：凭证必有 1001，本凭证没有这些科目") << QList<int>{0, 1};
    // With no codes, the failing lines are still the debit lines, here only index 0.
    QTest::newRow("no accounts set: the category needs mending")
        << "1 -" << QStringList{"1001 D", "6001 C"}
        << QStringLiteral("收款凭证（收）：借方必有，但本类别未设限制科目，没有凭证能满足") << QList<int>{0};
    QTest::newRow("holds: nothing to say") << "1 1001" << QStringList{"1001 D", "6001 C"} << QString() << QList<int>{};
}

void TestVoucherCheck::refusal()
{
    QFETCH(QString, category);
    QFETCH(QStringList, lines);
    QFETCH(QString, refusal);
    QFETCH(QList<int>, failing);

    // No ledger here: the verdict depends only on the rule and the lines passed.
    const vcat::VoucherVerdict verdict = vcat::check::CheckVoucher(Rule(QStringLiteral("收"), category), CheckLines(lines));

    QCOMPARE(verdict.refusal, refusal);
    // verdict.lines holds zero-based indices into the lines given to CheckVoucher.
    QCOMPARE(verdict.lines, failing);
}

void TestVoucherCheck::ruleAsStored_data()
{
    QTest::addColumn<Engine>("engine");
    QTest::addColumn<QString>("sign");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QVariant>("itype");
    QTest::addColumn<QStringList>("codes");

    vcat::test::ForEachEngine([](Engine e, const QByteArray &engine) {
        auto row = [&](const char *name) -> QTestData & {
            return QTest::newRow(qPrintable(QString::fromLatin1(engine) + QLatin1Char('/') + QLatin1String(name))) << e;
        };
        // The codes are stored as 1002,1001 and must come back as 1001, 1002.
        row("a restricted category with its accounts")
            << "付" << "付凭证" << QVariant(2) << QStringList{"1001", "1002"};
        // 记 has 1001 stored below but must read with no codes because its type is 0.
        row("an unrestricted category: its stored accounts do not count")
            << "记" << "记凭证" << QVariant(0) << QStringList{};
        // 银 is not stored: the sign is echoed back with an empty name, a null type and no codes.
        row("a sign without a category: no type") << "银" << "" << QVariant() << QStringList{};
    });
}

// What a host's entry reads through the plugin before it asks about a voucher.
void TestVoucherCheck::ruleAsStored()
{
    QFETCH(Engine, engine);
    QFETCH(QString, sign);
    QFETCH(QString, name);
    QFETCH(QVariant, itype);
    QFETCH(QStringList, codes);
    VCAT_REQUIRE_ENGINE(engine);
    AuditLedger ledger(engine);
    ledger.Categories({"收 1 1001", "付 2 1002,1001", "记 0 1001"});
    auto service = std::make_shared<vcat::test::FakeLedgerService>();
    // ReadRule reaches the stored categories only through the service's database.
    service->database = ledger.db;

    const vcat::CategoryRule rule = vcat::VoucherCheckService().ReadRule(service, sign);

    QCOMPARE(rule.sign, sign);
    QCOMPARE(rule.name, name);
    // Null-ness and the integer are compared separately: QVariant() and QVariant(0) both give
    // toInt 0, so only isNull tells them apart.
    QCOMPARE(rule.itype.isNull(), itype.isNull());
    QCOMPARE(rule.itype.toInt(), itype.toInt());
    QCOMPARE(rule.codes, codes);
}

// Runs the tests under a QCoreApplication, with no GUI.
QTEST_GUILESS_MAIN(TestVoucherCheck)
#include "tst_voucher_check.moc"
