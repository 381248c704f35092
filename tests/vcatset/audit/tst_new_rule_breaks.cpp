/*
 * Checks FindNewRuleBreaks, which counts the vouchers of one category that a proposed rule breaks
 * and the old rule did not, and lists the first few by period and number. Each case is
 * cross-checked against the restriction audit: it runs once with the old rule stored and again
 * after StoreRule writes the new one into dsign and dsigns. It also covers SameRule's notion of
 * equal rules and VoucherLabel's "period-number" text. Global data repeats every test once per
 * engine.
 */
#include "AuditLedger.h"
#include "NewRuleBreaks.h"
#include "RestrictionCheck.h"

#include <QTest>

#include <algorithm>

using vcat::data::Engine;
using vcat::test::AuditLedger;

// The vouchers of a category that a new rule would break and the old one let hold, on a small
// ledger per engine: the count, the first few in order, and agreement with the audit.
class TestNewRuleBreaks : public QObject {
    Q_OBJECT

private slots:
    // Global data makes every test function run once per engine, and the engine is read with
    // QFETCH_GLOBAL. sameRule and labels ignore it but still repeat per engine.
    void initTestCase_data() { vcat::test::EngineRows(); }
    void judgedByBothRules_data();
    void judgedByBothRules();
    void firstFewInOrder();
    void sameRule_data();
    void sameRule();
    void labels_data();
    void labels();
};

namespace {

// "itype codes" as AuditLedger writes a category: "1 1001,1002", "null -", "4 -".
vcat::CategoryRule Rule(const QString &sign, const QString &text)
{
    // "null" gives an invalid QVariant, meaning untyped, and "-" gives no codes. "1 1001,1002"
    // becomes type 1 with codes 1001 and 1002, and "3 1001," keeps an empty trailing code.
    const QStringList f = text.split(QLatin1Char(' '));
    vcat::CategoryRule rule;
    rule.sign = sign;
    rule.itype = f.at(0) == QLatin1String("null") ? QVariant() : QVariant(f.at(0).toInt());
    if (f.at(1) != QLatin1String("-"))
        rule.codes = f.at(1).split(QLatin1Char(','));
    return rule;
}

QStringList Labels(const vcat::audit::NewRuleBreaks &found)
{
    QStringList labels;
    for (const auto &v : found.first)
        labels << vcat::audit::VoucherLabel(v);
    return labels;
}

// The audit's breaches of sign as "period-number", sorted as the question lists them.
QStringList AuditBreaches(vcat::data::SqlDatabase &db, const QString &sign)
{
    QList<vcat::audit::NewRuleBreaks::Voucher> keys;
    // The breaches are sorted by period, then number, to match FindNewRuleBreaks' order, so 2-0010
    // follows 2-0009.
    for (const vcat::AuditBreach &b : vcat::audit::CheckRestrictions(db, {sign, 0}).breaches)
        keys.append({b.period, b.number});
    std::sort(keys.begin(), keys.end(), [](const auto &x, const auto &y) {
        return std::tie(x.period, x.number) < std::tie(y.period, y.number);
    });
    QStringList labels;
    for (const auto &k : keys)
        labels << vcat::audit::VoucherLabel(k);
    return labels;
}

void StoreRule(vcat::data::SqlDatabase &db, const vcat::CategoryRule &rule)
{
    // An invalid itype binds as NULL, which writes an untyped category. The old codes are deleted
    // before inserting, so the stored codes are exactly the rule's.
    db.Execute(QStringLiteral("UPDATE dsign SET itype = ? WHERE csign = ?"), {rule.itype, rule.sign});
    db.Execute(QStringLiteral("DELETE FROM dsigns WHERE csign = ?"), {rule.sign});
    for (const QString &code : rule.codes)
        db.Execute(QStringLiteral("INSERT INTO dsigns (cSign, cCode) VALUES (?, ?)"), {rule.sign, code});
}

} // namespace

void TestNewRuleBreaks::judgedByBothRules_data()
{
    // was and now use Rule's "itype codes" format, lines use AuditLedger's "sign period number
    // account side", and breaks are the expected labels in order.
    QTest::addColumn<QString>("was");
    QTest::addColumn<QString>("now");
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QStringList>("breaks");

    // Every case is on category 收; 付's vouchers are there to be left out.
    QTest::newRow("debit must have: fewer accounts, a debit on the one dropped breaks")
        << "1 1001,1002" << "1 1001"
        << QStringList{"收 1 1 1001 D", "收 1 1 6001 C", "收 1 2 1002 D", "收 1 2 6001 C"} << QStringList{"1-0002"};
    QTest::newRow("debit must have: a sub-account matches its account")
        << "1 1001,1002" << "1 1002"
        << QStringList{"收 1 1 100201 D", "收 1 1 6001 C", "收 2 1 1001 D", "收 2 1 6001 C"}
        << QStringList{"2-0001"};
    // Side 0 puts 1001 on the voucher with no amount: old type 4 holds on the account's presence,
    // new type 1 needs a debit on it and breaks.
    QTest::newRow("debit must have: a line on the account without amount is no debit")
        << "4 1001" << "1 1001"
        << QStringList{"收 1 1 1001 0", "收 1 1 6001 D", "收 1 1 6001 C"} << QStringList{"1-0001"};
    QTest::newRow("credit must have: a credit only holds")
        << "4 1001" << "2 1001"
        << QStringList{"收 1 1 1001 D", "收 1 1 6001 C", "收 1 2 6001 D", "收 1 2 1001 C"} << QStringList{"1-0001"};
    QTest::newRow("must have: a line on the account on either side holds")
        << "1 1001" << "4 1001"
        << QStringList{"收 1 1 6602 D", "收 1 1 1001 C", "收 1 2 6602 D", "收 1 2 2202 C"} << QStringList{};
    QTest::newRow("must not have: a line on a forbidden sub-account breaks")
        << "4 6602" << "3 1002"
        << QStringList{"收 1 1 6602 D", "收 1 1 100201 C", "收 1 2 6602 D", "收 1 2 1001 C"} << QStringList{"1-0001"};
    // Voucher 2 has 1001 only on the credit side, so it already broke the old rule and is left out
    // even though the new rule also breaks it.
    QTest::newRow("a voucher that broke the old rule already is not counted")
        << "1 1001" << "1 1002"
        << QStringList{"收 1 1 1001 D", "收 1 1 6001 C", "收 1 2 6001 D", "收 1 2 1001 C"} << QStringList{"1-0001"};
    // Type 0 is no restriction, so every voucher the new rule breaks is new.
    QTest::newRow("no old restriction: every breaking voucher counts")
        << "0 -" << "1 1001"
        << QStringList{"收 1 1 6001 D", "收 1 1 1001 C", "收 1 2 1001 D", "收 1 2 6001 C", "收 3 1 6001 D",
                       "收 3 1 1001 C"}
        << QStringList{"1-0001", "3-0001"};
    QTest::newRow("untyped before: every breaking voucher counts")
        << "null -" << "4 1001" << QStringList{"收 5 9 6001 D", "收 5 9 2202 C"} << QStringList{"5-0009"};
    QTest::newRow("restricted without accounts: every voucher breaks must have")
        << "0 -" << "4 -" << QStringList{"收 1 1 1001 D", "收 1 1 6001 C"} << QStringList{"1-0001"};
    // A new type 0 restricts nothing, so no voucher can break it.
    QTest::newRow("a new rule of no type breaks nothing")
        << "1 1001" << "0 -" << QStringList{"收 1 1 6001 D", "收 1 1 1001 C"} << QStringList{};
    QTest::newRow("the same rule breaks nothing new")
        << "1 1001" << "1 1001" << QStringList{"收 1 1 6001 D", "收 1 1 1001 C"} << QStringList{};
}

void TestNewRuleBreaks::judgedByBothRules()
{
    QFETCH_GLOBAL(Engine, engine);
    QFETCH(QString, was);
    QFETCH(QString, now);
    QFETCH(QStringList, lines);
    QFETCH(QStringList, breaks);
    VCAT_REQUIRE_ENGINE(engine);
    AuditLedger ledger(engine);
    // The ledger holds the old rule: the new one reaches the statement only as its values.
    ledger.Categories({QStringLiteral("收 ") + was, QStringLiteral("付 4 6001")});
    ledger.Lines(lines + QStringList{"付 1 1 6602 D", "付 1 1 2202 C"});
    const vcat::CategoryRule before = Rule(QStringLiteral("收"), was);
    const vcat::CategoryRule after = Rule(QStringLiteral("收"), now);

    // Only the old rule is in the ledger; the new rule is passed in as values, not read from the
    // tables.
    const auto found = vcat::audit::FindNewRuleBreaks(*ledger.db, QStringLiteral("收"), before, after);

    QCOMPARE(found.vouchers, breaks.size());
    QCOMPARE(Labels(found), breaks);
    // The audit agrees: what it finds under the new rule and did not under the old one.
    const QStringList old = AuditBreaches(*ledger.db, QStringLiteral("收"));
    StoreRule(*ledger.db, after);
    QStringList fresh = AuditBreaches(*ledger.db, QStringLiteral("收"));
    fresh.removeIf([&old](const QString &v) { return old.contains(v); });
    QCOMPARE(fresh, breaks);
}

// Seven vouchers break, entered out of order: all are counted, the first five come by period
// and then by number (10 after 9), whatever order the ledger keeps them in.
void TestNewRuleBreaks::firstFewInOrder()
{
    QFETCH_GLOBAL(Engine, engine);
    VCAT_REQUIRE_ENGINE(engine);
    AuditLedger ledger(engine);
    ledger.Categories({QStringLiteral("收 0 -")});
    QStringList lines;
    // Each of the seven vouchers has only 6001 debit and 2202 credit, so none has 1001 on the
    // debit side. Voucher 1-8 has 1001 debited and holds.
    for (const char *key : {"3 1", "2 10", "12 4", "2 9", "1 7", "2 100", "3 2"})
        lines << QStringLiteral("收 %1 6001 D").arg(QLatin1String(key)) << QStringLiteral("收 %1 2202 C").arg(QLatin1String(key));
    lines << QStringLiteral("收 1 8 1001 D") << QStringLiteral("收 1 8 6001 C");
    ledger.Lines(lines);
    const auto rule = Rule(QStringLiteral("收"), QStringLiteral("1 1001"));

    // A default-constructed old rule counts every break as new, and the last argument caps the
    // list at five. 3-0002 and 12-0004 are counted in vouchers but left off the list.
    const auto found = vcat::audit::FindNewRuleBreaks(*ledger.db, QStringLiteral("收"), {}, rule, 5);
    QCOMPARE(found.vouchers, 7);
    QCOMPARE(Labels(found), (QStringList{"1-0007", "2-0009", "2-0010", "2-0100", "3-0001"}));

    // A cap of 1 shortens the list to one label but leaves the count at 7.
    const auto one = vcat::audit::FindNewRuleBreaks(*ledger.db, QStringLiteral("收"), {}, rule, 1);
    QCOMPARE(one.vouchers, 7);
    QCOMPARE(Labels(one), QStringList{"1-0007"});
}

void TestNewRuleBreaks::sameRule_data()
{
    // Codes compare as sets, so order, duplicates and empty codes do not matter. Type 0, null and
    // the unknown type 7 all count as no restriction, and their codes are then ignored.
    QTest::addColumn<QString>("a");
    QTest::addColumn<QString>("b");
    QTest::addColumn<bool>("same");
    QTest::newRow("same codes in another order") << "1 1001,1002" << "1 1002,1001" << true;
    QTest::newRow("a code twice") << "1 1001,1001" << "1 1001" << true;
    QTest::newRow("an empty code") << "3 1001," << "3 1001" << true;
    QTest::newRow("a code more") << "1 1001" << "1 1001,1002" << false;
    QTest::newRow("a sub-account instead of its account") << "4 1002" << "4 100201" << false;
    QTest::newRow("another type, same codes") << "1 1001" << "2 1001" << false;
    QTest::newRow("restricted now, untyped before") << "null -" << "4 1001" << false;
    QTest::newRow("untyped and no restriction") << "null -" << "0 -" << true;
    QTest::newRow("unknown type and no restriction, codes aside") << "7 1001" << "0 1002" << true;
}

void TestNewRuleBreaks::sameRule()
{
    QFETCH(QString, a);
    QFETCH(QString, b);
    QFETCH(bool, same);
    // Both argument orders are checked, so SameRule must be symmetric.
    QCOMPARE(vcat::audit::SameRule(Rule({}, a), Rule({}, b)), same);
    QCOMPARE(vcat::audit::SameRule(Rule({}, b), Rule({}, a)), same);
}

void TestNewRuleBreaks::labels_data()
{
    QTest::addColumn<int>("period");
    QTest::addColumn<qint64>("number");
    QTest::addColumn<QString>("label");
    // Numbers are zero-padded to four digits and never truncated; the period is not padded.
    QTest::newRow("padded to four") << 2 << qint64(7) << "2-0007";
    QTest::newRow("four digits") << 12 << qint64(1234) << "12-1234";
    QTest::newRow("wider than four") << 3 << qint64(123456) << "3-123456";
}

void TestNewRuleBreaks::labels()
{
    QFETCH(int, period);
    QFETCH(qint64, number);
    QFETCH(QString, label);
    QCOMPARE(vcat::audit::VoucherLabel({period, number}), label);
}

QTEST_MAIN(TestNewRuleBreaks)
#include "tst_new_rule_breaks.moc"
