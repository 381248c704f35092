/*
 * Exercises the entry rules of the category grid. Each check comes in two forms. A Refusal
 * function returns an optional Refusal holding a message text and title and shows nothing. A Check
 * function returns HostTrue or HostFalse and shows that same message, as the fixture's
 * VerifyMessage confirms. Grids are built from lists of rows through GridRows. The limit-code rule
 * asks whichever account chart it is given, so its lookups can be counted apart from the ledger
 * the fixture installs. The splitting and normalising helpers are tested without a fixture.
 */
#include "GridRows.h"
#include "RulesFixture.h"
#include "Validation.h"

#include <QTest>

using namespace vcat;
using vcat::test::FakeLedgerService;
using vcat::test::GridRows;
using vcat::test::RulesFixture;

using Rows = QList<QStringList>;
// Registers the row list so it can serve as a QTest data column.
Q_DECLARE_METATYPE(Rows)

namespace {
// The titles: kHint goes with the sign, name, wrong-code and duplicate refusals, kInfo with the
// two refusals about whether limit codes may or must be present.
const QString kHint = QStringLiteral("错误提示");
const QString kInfo = QStringLiteral("错误信息");
const QString kForbidden = QStringLiteral("不能输入#或\"！");
const QString kWrongCode = QStringLiteral("科目编码有误！");
const QString kRestrictedNeedsCodes = QStringLiteral("凭证类型有限制，必须输入限制科目！");

// A data row of the grid: id, sign, name, type text, accounts.
QStringList Row(const QString &sign, const QString &name, const QString &type = QStringLiteral("无限制"),
                const QString &codes = {})
{
    // The id cell is left empty in every test row.
    return {QString(), sign, name, type, codes};
}
} // namespace

// The entry checks, the code split and the normalisation of finished cell edits.
class TestValidation : public QObject {
    Q_OBJECT

private slots:
    void checkSignAndName_data();
    void checkSignAndName();
    void checkLimitCodes_data();
    void checkLimitCodes();
    void splitCodes_data();
    void splitCodes();
    void normalise_data();
    void normalise();
    void typeClearsLimitCodes();
    void rowLimitRule_data();
    void rowLimitRule();
};

void TestValidation::checkSignAndName_data()
{
    QTest::addColumn<bool>("sign"); // CheckSign, else CheckName
    QTest::addColumn<Rows>("rows");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("message"); // empty: passes

    // Data rows 1 to 4; row 5 lies past them, so no stored row is skipped there. Stored values are
    // upper-cased before comparison, while the candidate is compared as typed.
    const Rows four{Row("记", "记账凭证"), Row("a", "cash"), Row("收", "收款凭证"), Row("ａ", "付款")};
    const QString signEmpty = QStringLiteral("凭证类别字不能为空！");
    const QString signTwice = QStringLiteral("凭证类别字不能重复！");
    const QString nameEmpty = QStringLiteral("凭证类别名称不能为空！");
    const QString nameTwice = QStringLiteral("凭证类别名称不能重复！");

    QTest::newRow("sign: empty is refused") << true << four << "" << 1 << signEmpty;
    // The empty check looks at the text untrimmed, so one blank passes.
    QTest::newRow("sign: one blank is not empty") << true << four << " " << 1 << "";
    QTest::newRow("sign: # is forbidden") << true << four << "#" << 1 << kForbidden;
    QTest::newRow("sign: double quote is forbidden") << true << four << "\"x" << 1 << kForbidden;
    // Here '#' is both forbidden and already in row 1; the forbidden-character refusal comes
    // first.
    QTest::newRow("sign: forbidden before duplicate") << true << Rows{Row("#", "n")} << "#" << 2 << kForbidden;
    QTest::newRow("sign: single quote is allowed") << true << four << "'" << 1 << "";
    // Row 2 holds 'a', upper-cased to 'A': candidate 'A' matches it, but 'a' itself matches
    // nothing.
    QTest::newRow("sign: other row upper-cased matches") << true << four << "A" << 5 << signTwice;
    QTest::newRow("sign: candidate is not upper-cased") << true << four << "a" << 5 << "";
    QTest::newRow("sign: own row is skipped") << true << four << "记" << 1 << "";
    QTest::newRow("sign: another row's sign") << true << four << "记" << 3 << signTwice;
    QTest::newRow("sign: candidate is not trimmed") << true << four << " 记" << 3 << "";
    // Row 4's full-width 'ａ' upper-cases to 'Ａ', so the full-width capital conflicts.
    QTest::newRow("sign: full-width letters upper-cased") << true << four << "Ａ" << 1 << signTwice;
    QTest::newRow("name: empty is refused") << false << four << "" << 1 << nameEmpty;
    QTest::newRow("name: # is forbidden") << false << four << "现#金" << 1 << kForbidden;
    // The header row is never scanned, so its column title is free to reuse.
    QTest::newRow("name: header is not a conflict") << false << four << "类别名称" << 1 << "";
    QTest::newRow("name: other row upper-cased matches") << false << four << "CASH" << 1 << nameTwice;
    QTest::newRow("name: own row is skipped") << false << four << "CASH" << 2 << "";
    QTest::newRow("name: only data rows are scanned") << false << Rows{} << "记账凭证" << 1 << "";
}

void TestValidation::checkSignAndName()
{
    QFETCH(bool, sign);
    QFETCH(Rows, rows);
    QFETCH(QString, text);
    QFETCH(int, row);
    QFETCH(QString, message);
    RulesFixture f;
    const GridRows grid(rows);

    // The rule alone shows nothing and gives what the check then shows.
    const auto refusal = sign ? SignRefusal(text, row, grid) : NameRefusal(text, row, grid);
    QVERIFY(f.messages->shown.isEmpty());
    // value_or(Refusal{}) turns a pass into an empty text, so one comparison covers both outcomes.
    QCOMPARE(refusal.value_or(Refusal{}).text, message);
    const HostBool result = sign ? CheckSign(text, row, grid) : CheckName(text, row, grid);

    QCOMPARE(result, message.isEmpty() ? HostTrue : HostFalse);
    // The Check form must show the refusal's text under kHint, and VerifyMessage gets an empty
    // text when the rule passes.
    f.VerifyMessage(message, kHint);
}

void TestValidation::checkLimitCodes_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("message"); // empty: passes
    QTest::addColumn<QString>("title");
    QTest::addColumn<QStringList>("asked"); // codes put to the ledger, in order

    const QString noLimit = QStringLiteral("无限制");
    const QString mustHave = QStringLiteral("凭证必有");
    const QString twice = QStringLiteral("科目编码不能重复！");

    // Only the exact type text 无限制 is unrestricted: its codes cell must be blank after trimming.
    // Any other text, including an empty cell or 无限制 with a trailing blank, counts as restricted
    // and needs codes.
    QTest::newRow("unrestricted: no codes pass") << noLimit << "" << "" << "" << QStringList{};
    QTest::newRow("unrestricted: blanks pass") << noLimit << "   " << "" << "" << QStringList{};
    QTest::newRow("unrestricted: codes are refused") << noLimit << "1001" << "凭证类型无限制，不能输入限制科目！" << kInfo << QStringList{};
    QTest::newRow("restricted: no codes are refused") << mustHave << "" << kRestrictedNeedsCodes << kInfo << QStringList{};
    QTest::newRow("restricted: empty type cell counts") << "" << "" << kRestrictedNeedsCodes << kInfo << QStringList{};
    QTest::newRow("restricted: type with a blank counts") << "无限制 " << "" << kRestrictedNeedsCodes << kInfo << QStringList{};
    QTest::newRow("codes: one known code") << mustHave << "1001" << "" << "" << QStringList{"1001"};
    // Codes are looked up one by one in the order typed; here the empty code after the trailing
    // comma is looked up too, yet the row passes.
    QTest::newRow("codes: trailing comma asks an empty last code") << mustHave << "1001," << "" << "" << QStringList{"1001", ""};
    QTest::newRow("codes: blanks around codes are dropped") << mustHave << " 1001 , 1002 " << "" << "" << QStringList{"1001", "1002"};
    // A leading or doubled comma makes an empty code that is refused as a wrong code.
    QTest::newRow("codes: leading comma") << mustHave << ",1001" << kWrongCode << kHint << QStringList{""};
    QTest::newRow("codes: two commas in a row") << mustHave << "1001,,1002" << kWrongCode << kHint << QStringList{"1001", ""};
    // The first unknown code ends the lookups, so 1002 is never asked.
    QTest::newRow("codes: unknown code stops the lookups") << mustHave << "1001,9999,1002" << kWrongCode << kHint << QStringList{"1001", "9999"};
    // The chart rewrites abc to ABC; a code the ledger answers differently from how it was typed
    // counts as wrong.
    QTest::newRow("codes: answered in another case") << mustHave << "abc" << kWrongCode << kHint << QStringList{"abc"};
    // All three codes are looked up before the duplicate is reported.
    QTest::newRow("codes: given twice") << mustHave << "1001,1002,1001" << twice << kHint << QStringList{"1001", "1002", "1001"};
    // Lookups run over every code before duplicates are checked, so the unknown 9999 is reached
    // and its refusal wins.
    QTest::newRow("codes: wrong code wins over duplicate") << mustHave << "1001,1001,9999" << kWrongCode << kHint << QStringList{"1001", "1001", "9999"};
    QTest::newRow("codes: duplicate is case-sensitive") << mustHave << "1002,ABC" << "" << "" << QStringList{"1002", "ABC"};
}

void TestValidation::checkLimitCodes()
{
    QFETCH(QString, type);
    QFETCH(QString, text);
    QFETCH(QString, message);
    QFETCH(QString, title);
    QFETCH(QStringList, asked);
    RulesFixture f;
    f.ledger->accounts = {"1001", "1002", "ABC", "abc"};
    // The installed ledger and the separate chart get the same accounts and rewrites, so both
    // forms must reach the same verdict.
    f.ledger->rewrites.insert("abc", "ABC");
    const GridRows grid({Row("记", "记账凭证", type, text)});
    // The rule asks the chart it is given, never the installed ledger.
    FakeLedgerService given;
    given.accounts = f.ledger->accounts;
    given.rewrites = f.ledger->rewrites;

    // The Refusal form runs first and must leave the installed ledger's lookups at zero; only then
    // does the Check form run against the installed ledger.
    const auto refusal = LimitCodesRefusal(text, 1, grid, ChartLookup(given));
    QVERIFY(f.messages->shown.isEmpty());
    QCOMPARE(refusal.value_or(Refusal{}).text, message);
    QCOMPARE(refusal.value_or(Refusal{}).title, title);
    QCOMPARE(f.ledger->lookups.size(), 0);
    QCOMPARE(given.lookups.size(), asked.size());
    const HostBool result = CheckLimitCodes(text, 1, grid);

    QCOMPARE(result, message.isEmpty() ? HostTrue : HostFalse);
    f.VerifyMessage(message, title);
    QStringList codes;
    for (const auto &lookup : f.ledger->lookups) {
        // Every lookup the Check form makes uses mode 2 with exact set to HostTrue.
        QCOMPARE(lookup.mode, qint16(2));
        QCOMPARE(lookup.exact, HostTrue);
        codes.append(lookup.code);
    }
    QCOMPARE(codes, asked);
}

void TestValidation::splitCodes_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("codes");

    QTest::newRow("split: empty text") << "" << QStringList{};
    QTest::newRow("split: one code") << "1001" << QStringList{"1001"};
    // Only a literally empty last part is dropped; an empty part between commas, or a last part
    // that is blank before trimming, stays as an empty code.
    QTest::newRow("split: no empty last code") << "1001," << QStringList{"1001"};
    QTest::newRow("split: blanks dropped") << " 1001 ,1002 " << QStringList{"1001", "1002"};
    QTest::newRow("split: empty code between commas stays") << "1001,,1002" << QStringList{"1001", "", "1002"};
    QTest::newRow("split: blank last part is an empty code") << "1001, " << QStringList{"1001", ""};
    // U+3000 is the ideographic space; trimming removes it like an ASCII blank.
    QTest::newRow("split: ideographic blanks dropped") << "1001,\u30001002\u3000" << QStringList{"1001", "1002"};
}

void TestValidation::splitCodes()
{
    QFETCH(QString, text);
    QFETCH(QStringList, codes);

    QCOMPARE(SplitCodes(text), codes);
}

void TestValidation::normalise_data()
{
    QTest::addColumn<bool>("codes"); // NormaliseLimitCodes, else NormaliseSignOrName
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");

    // Signs and names share one normalisation: trimmed, then upper-cased, full-width letters
    // included.
    QTest::newRow("sign: trimmed and upper-cased") << false << " ab " << "AB";
    QTest::newRow("name: upper-cased too") << false << " cash " << "CASH";
    QTest::newRow("sign: ideographic blanks trimmed") << false << "\u3000记\u3000" << "记";
    QTest::newRow("sign: full-width letters upper-cased") << false << "ａｂ" << "ＡＢ";
    QTest::newRow("codes: trailing comma and blank dropped") << true << "1001,1002, " << "1001,1002";
    // Codes are trimmed and then lose one trailing comma: "1001,1002, " trims to "1001,1002," and
    // gives "1001,1002"; "," gives empty, and "1001,," keeps one comma.
    QTest::newRow("codes: a single comma gives empty") << true << "," << "";
    QTest::newRow("codes: only one comma is dropped") << true << "1001,," << "1001,";
    QTest::newRow("codes: trimmed") << true << " 1001 " << "1001";
    // Text that is blank throughout is returned as typed, not trimmed.
    QTest::newRow("codes: all blanks stay as typed") << true << "  " << "  ";
}

void TestValidation::normalise()
{
    QFETCH(bool, codes);
    QFETCH(QString, text);
    QFETCH(QString, expected);

    QCOMPARE(codes ? NormaliseLimitCodes(text) : NormaliseSignOrName(text), expected);
}

void TestValidation::typeClearsLimitCodes()
{
    RulesFixture f;
    QVERIFY(TypeClearsLimitCodes(QStringLiteral("无限制")));
    QVERIFY(!TypeClearsLimitCodes(QStringLiteral("凭证必有")));
    // Only the exact text 无限制 clears the codes; with a trailing blank it does not.
    QVERIFY(!TypeClearsLimitCodes(QStringLiteral("无限制 ")));
}

// The row commit's own test: a restricted type (the empty type cell included) with an empty
// accounts cell; blanks are left to the accounts check, an untyped category shows 无限制.
void TestValidation::rowLimitRule_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("accounts");
    QTest::addColumn<bool>("refused");
    QTest::newRow("row: restricted without accounts") << "借方必有" << "" << true;
    QTest::newRow("row: empty type cell without accounts") << "" << "" << true;
    // Accounts holding only blanks are not empty to this rule.
    QTest::newRow("row: restricted with blanks is left to the accounts check") << "借方必有" << "  " << false;
    QTest::newRow("row: unrestricted without accounts") << "无限制" << "" << false;
    QTest::newRow("row: restricted with accounts") << "凭证必无" << "1001" << false;
}

void TestValidation::rowLimitRule()
{
    QFETCH(QString, type);
    QFETCH(QString, accounts);
    QFETCH(bool, refused);
    RulesFixture f;
    const auto refusal = RowLimitRefusal(type, accounts);
    QCOMPARE(refusal.has_value(), refused);
    if (refusal)
        QCOMPARE(*refusal, (Refusal{QStringLiteral("凭证类别有限制，必须输入限制科目！"), QStringLiteral("提示信息")}));
    // Like the other Refusal functions, it shows no message.
    QVERIFY(f.messages->shown.isEmpty());
}

QTEST_GUILESS_MAIN(TestValidation)
#include "tst_validation.moc"
