/*
 * Checks the text lookups against a RulesFixture whose fake ledger hands out language factors from
 * a list and counts each read. LoadText reads a fresh factor on every call and looks up the entry
 * at factor times id. ConvertLimitType maps between the restriction codes 0 to 4 and their texts
 * in either direction, and LimitTypeTexts lists those texts in code order. PrintLimitTypeText
 * picks the text shown in a listing. Each slot builds its own fixture first, and the data-driven
 * slots take one table row at a time through QFETCH.
 */
#include "LimitType.h"
#include "RulesFixture.h"
#include "Texts.h"

#include <QTest>

using namespace vcat;
using vcat::test::RulesFixture;

namespace {
// A variant of type qint16 that holds no value, used for the rows that pass a Null value.
QVariant Null() { return QVariant(QMetaType::fromType<qint16>()); }
} // namespace

// The numbered text table and the restriction types.
class TestTexts : public QObject {
    Q_OBJECT

private slots:
    void loadText_data();
    void loadText();
    void loadText_asksTheFactorBeforeEveryLookup();
    void textTable_holdsFiftyEntries();
    void convertLimitType_data();
    void convertLimitType();
    void limitTypeTexts_inCodeOrder();
    void printLimitTypeText_data();
    void printLimitTypeText();
};

void TestTexts::loadText_data()
{
    QTest::addColumn<qint16>("factor");
    QTest::addColumn<qint16>("id");
    QTest::addColumn<QString>("expected");

    QTest::newRow("factor 1: first entry") << qint16(1) << qint16(1) << "凭证类别预置";
    QTest::newRow("factor 1: last entry") << qint16(1) << qint16(50) << "帮助";
    QTest::newRow("factor 1: entry 38, our wording") << qint16(1) << qint16(38) << "关于";
    QTest::newRow("factor 1: menu text keeps its accelerator") << qint16(1) << qint16(22) << "文件(&F)";
    // The table index is factor times id: 2 × 20 = 40, so this gives entry 40.
    QTest::newRow("factor 2: id 20 is entry 40") << qint16(2) << qint16(20) << "类别名称";
    QTest::newRow("missing: id past the table") << qint16(1) << qint16(51) << QString();
    QTest::newRow("missing: id 0") << qint16(1) << qint16(0) << QString();
    QTest::newRow("missing: negative id") << qint16(1) << qint16(-3) << QString();
    // 2 × 30 = 60 lies past the fifty entries, so the result is empty.
    QTest::newRow("missing: factor 2 past the table") << qint16(2) << qint16(30) << QString();
    QTest::newRow("missing: factor 0") << qint16(0) << qint16(5) << QString();
    // 1000 × 100 = 100000 exceeds the qint16 range; the expected result is still empty.
    QTest::newRow("missing: product beyond 16 bits") << qint16(1000) << qint16(100) << QString();
}

void TestTexts::loadText()
{
    QFETCH(qint16, factor);
    QFETCH(qint16, id);
    QFETCH(QString, expected);
    RulesFixture f;
    f.ledger->factors = {factor};

    QCOMPARE(LoadText(id), expected);
    // Exactly one factor read per call, whether or not the id hits an entry.
    QCOMPARE(f.ledger->factorReads, 1);
}

void TestTexts::loadText_asksTheFactorBeforeEveryLookup()
{
    RulesFixture f;
    // The factors are handed out in order: the first call reads 1 and gets entry 20, the second
    // reads 2 and gets entry 2 × 20 = 40, so the factor is not kept between calls.
    f.ledger->factors = {1, 2};

    const QString first = LoadText(20);
    const QString second = LoadText(20);

    QCOMPARE(first, QStringLiteral("确定"));
    QCOMPARE(second, QStringLiteral("类别名称"));
    QCOMPARE(f.ledger->factorReads, 2);
}

void TestTexts::textTable_holdsFiftyEntries()
{
    RulesFixture f;
    // With the fixture's own factors, every id from 1 to 50 must give a non-empty text; a failure
    // names the id.
    for (qint16 id = 1; id <= 50; ++id)
        QVERIFY2(!LoadText(id).isEmpty(), qPrintable(QString::number(id)));
    QCOMPARE(LoadText(43), QStringLiteral("无限制"));
    QCOMPARE(LoadText(48), QStringLiteral("已使用"));
}

void TestTexts::convertLimitType_data()
{
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<HostBool>("toText");
    QTest::addColumn<QVariant>("expected"); // invalid: the empty result
    QTest::addColumn<int>("factorReads");

    // Only HostTrue selects code to text; the last two rows show that HostBool(1) takes the
    // text-to-code path like HostFalse.
    const HostBool toText = HostTrue;
    QTest::newRow("to text: code 0") << QVariant(0) << toText << QVariant("无限制") << 1;
    QTest::newRow("to text: code 3") << QVariant(3) << toText << QVariant("凭证必无") << 1;
    QTest::newRow("to text: code 4 as 16-bit") << QVariant::fromValue<qint16>(4) << toText << QVariant("凭证必有") << 1;
    // Code to text reads the factor only for a code from 0 to 4; a Null, a code outside that range
    // or a string reads nothing and gives the empty result.
    QTest::newRow("to text: Null looks nothing up") << Null() << toText << QVariant() << 0;
    QTest::newRow("to text: code 7") << QVariant(7) << toText << QVariant() << 0;
    QTest::newRow("to text: code -1") << QVariant(-1) << toText << QVariant() << 0;
    QTest::newRow("to text: a type name is no code") << QVariant("无限制") << toText << QVariant() << 0;
    // Text to code reads one type text per code tried in order until one matches: 贷方必有 is code 2,
    // the third text, so 3 reads; a text that matches none reads all five.
    QTest::newRow("to code: credit must have") << QVariant("贷方必有") << HostFalse << QVariant(2) << 3;
    QTest::newRow("to code: no restriction") << QVariant("无限制") << HostFalse << QVariant(0) << 1;
    QTest::newRow("to code: empty text") << QVariant("") << HostFalse << QVariant() << 5;
    QTest::newRow("to code: trailing blank matches nothing") << QVariant("无限制 ") << HostFalse << QVariant() << 5;
    QTest::newRow("to code: leading blank matches nothing") << QVariant(" 凭证必有") << HostFalse << QVariant() << 5;
    QTest::newRow("to code: Null matches nothing") << Null() << HostFalse << QVariant() << 5;
    QTest::newRow("to code: toText 1 is not -1, code 3 gives empty") << QVariant(3) << HostBool(1) << QVariant() << 5;
    QTest::newRow("to code: toText 1 converts a text") << QVariant("凭证必有") << HostBool(1) << QVariant(4) << 5;
}

void TestTexts::convertLimitType()
{
    QFETCH(QVariant, value);
    QFETCH(HostBool, toText);
    QFETCH(QVariant, expected);
    QFETCH(int, factorReads);
    RulesFixture f;

    const QVariant result = ConvertLimitType(value, toText);

    QCOMPARE(result.isValid(), expected.isValid());
    // An Int expectation means a code: the result must come back as a 16-bit Short with that
    // value. Other expectations compare as strings, where an invalid variant gives the empty
    // string.
    if (expected.typeId() == QMetaType::Int) {
        QCOMPARE(result.typeId(), QMetaType::Short);
        QCOMPARE(result.toInt(), expected.toInt());
    } else {
        QCOMPARE(result.toString(), expected.toString());
    }
    QCOMPARE(f.ledger->factorReads, factorReads);
}

void TestTexts::limitTypeTexts_inCodeOrder()
{
    RulesFixture f;
    const QStringList expected{"无限制", "借方必有", "贷方必有", "凭证必无", "凭证必有"};

    QCOMPARE(LimitTypeTexts(), expected);
    // One read per restriction type, codes 0 to 4.
    QCOMPARE(f.ledger->factorReads, 5);
}

void TestTexts::printLimitTypeText_data()
{
    QTest::addColumn<QVariant>("itype");
    QTest::addColumn<QString>("expected");

    QTest::newRow("listing: Null is no restriction") << Null() << "无限制";
    QTest::newRow("listing: 0") << QVariant(0) << "无限制";
    QTest::newRow("listing: 1") << QVariant(1) << "借方必有";
    QTest::newRow("listing: 2") << QVariant(2) << "贷方必有";
    QTest::newRow("listing: 3") << QVariant(3) << "凭证必无";
    QTest::newRow("listing: 4") << QVariant(4) << "凭证必有";
    // Codes outside 0 to 3 all print as the last type's text, while Null prints as 无限制.
    QTest::newRow("listing: 9 reads as must have") << QVariant(9) << "凭证必有";
    QTest::newRow("listing: -1 reads as must have") << QVariant(-1) << "凭证必有";
}

void TestTexts::printLimitTypeText()
{
    QFETCH(QVariant, itype);
    QFETCH(QString, expected);
    RulesFixture f;

    QCOMPARE(PrintLimitTypeText(itype), expected);
}

QTEST_GUILESS_MAIN(TestTexts)
#include "tst_texts.moc"
