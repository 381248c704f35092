// Names that reach SQL text and the statements a recordset is opened over.
#include "AsciiText.h"
#include "DataError.h"
#include "Identifier.h"
#include "LedgerFunctionLock.h"
#include "RecordsetSource.h"

#include <QtTest>

using namespace vcat;

class TestNames : public QObject {
    Q_OBJECT
private slots:
    void identifiers_data();
    void identifiers();
    void lockNameParts_data();
    void lockNameParts();
    void recordsetSources_data();
    void recordsetSources();
    void refusedSources_data();
    void refusedSources();
    void spaceInMessages();
};

void TestNames::identifiers_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("table") << "dsign" << true;
    QTest::newRow("underscore first") << "_a1" << true;
    // 63 characters is the longest accepted name; 64 is refused.
    QTest::newRow("63 characters") << QString(63, u'a') << true;
    QTest::newRow("64 characters") << QString(64, u'a') << false;
    QTest::newRow("empty") << "" << false;
    QTest::newRow("digit first") << "1abc" << false;
    // A trailing line break makes the name invalid; it is not trimmed away.
    QTest::newRow("line break after") << "dsign\n" << false;
    QTest::newRow("line break inside") << "ds\nign" << false;
    QTest::newRow("space") << "ds ign" << false;
    QTest::newRow("quote") << "ds\"ign" << false;
    QTest::newRow("statement") << "dsign;drop table dsign" << false;
    // Non-ASCII letters are refused, and so are fullwidth Latin ones.
    QTest::newRow("chinese") << "凭证" << false;
    QTest::newRow("fullwidth letter") << "ａbc" << false;
}

void TestNames::identifiers()
{
    QFETCH(QString, name);
    QFETCH(bool, accepted);
    // IsIdentifier and CheckedIdentifier must agree. An accepted name comes back unchanged, and a
    // refused one throws DataError.
    QCOMPARE(data::IsIdentifier(name), accepted);
    if (accepted)
        QCOMPARE(data::CheckedIdentifier(name, QStringLiteral("table")), name);
    else
        QVERIFY_THROWS_EXCEPTION(DataError, data::CheckedIdentifier(name, QStringLiteral("table")));
}

void TestNames::lockNameParts_data()
{
    QTest::addColumn<QString>("part");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("function") << "AS026" << true;
    QTest::newRow("ledger number") << "001" << true;
    // A lock name part may be up to 20 characters; 21 is refused.
    QTest::newRow("20 characters") << QString(20, u'9') << true;
    QTest::newRow("21 characters") << QString(21, u'9') << false;
    QTest::newRow("empty") << "" << false;
    QTest::newRow("line break after") << "AS026\n" << false;
    // A part containing dots and a slash is refused.
    QTest::newRow("path") << "../x" << false;
    QTest::newRow("chinese") << "账套" << false;
}

void TestNames::lockNameParts()
{
    QFETCH(QString, part);
    QFETCH(bool, accepted);
    QCOMPARE(ledger::IsLockNamePart(part), accepted);
}

void TestNames::recordsetSources_data()
{
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("table"); // empty: the rows are read only
    QTest::addColumn<bool>("isTableName");
    // A bare name is trimmed and rebuilt as SELECT * FROM it. It is the only row here that sets
    // isTableName.
    QTest::newRow("table name") << " dsign " << "dsign" << true;
    QTest::newRow("select all") << "select * from dsign" << "dsign" << false;
    // Keywords match in any case and across any whitespace, while the table keeps its own
    // spelling.
    QTest::newRow("any case and spacing") << "SELECT\t*\n  FROM Dsign" << "Dsign" << false;
    QTest::newRow("where") << "select * from dsign where csign=?" << "dsign" << false;
    QTest::newRow("order by") << "select * from dsign order  by isignseq" << "dsign" << false;
    QTest::newRow("where and order by") << "select * from dsigns WHERE csign=? ORDER BY ccode" << "dsigns" << false;
    // An empty table means the statement is kept but its rows are read only. Chosen columns, two
    // tables, a join, union and except all give that.
    QTest::newRow("columns") << "select csign from dsign" << "" << false;
    QTest::newRow("two tables") << "select * from dsign, dsigns" << "" << false;
    QTest::newRow("join") << "select * from dsign join dsigns on 1=1" << "" << false;
    QTest::newRow("union") << "select * from dsign union select * from dsign" << "" << false;
    QTest::newRow("except at the end") << "select * from dsign where 1=1 EXCEPT select * from dsign" << ""
                                       << false;
    // union inside a longer word is not the keyword, so the table is still found.
    QTest::newRow("union inside a name") << "select * from t_union" << "t_union" << false;
    // With no space after where, no table is taken and the rows are read only.
    QTest::newRow("where without space") << "select * from dsign where(1=1)" << "" << false;
    // A 64-character name fails the identifier rule, so no table is taken.
    QTest::newRow("name too long") << "select * from " + QString(64, u'a') << "" << false;
    QTest::newRow("with") << "with x as (select * from dsign) select * from x" << "" << false;
    QTest::newRow("select of a value") << "select\n1" << "" << false;
}

void TestNames::recordsetSources()
{
    QFETCH(QString, source);
    QFETCH(QString, table);
    QFETCH(bool, isTableName);
    const data::RecordsetSource s = data::RecordsetSource::Parse(source);
    QCOMPARE(s.table, table);
    QCOMPARE(s.isTableName, isTableName);
    // A statement is stored trimmed but otherwise as given.
    QCOMPARE(s.sql, isTableName ? QStringLiteral("SELECT * FROM ") + table : source.trimmed());
}

void TestNames::refusedSources_data()
{
    QTest::addColumn<QString>("source");
    QTest::newRow("delete") << "delete from dsign";
    // select must stand alone as a word and be followed by space, so both select* and selected are
    // refused.
    QTest::newRow("select glued to a star") << "select* from dsign";
    QTest::newRow("selected") << "selected * from dsign";
    QTest::newRow("empty") << "";
    QTest::newRow("table with a line break inside") << "ds\nign";
}

void TestNames::refusedSources()
{
    QFETCH(QString, source);
    try {
        data::RecordsetSource::Parse(source);
        QFAIL("accepted");
    } catch (const DataError &e) {
        // Every refused source throws the NotFound number.
        QCOMPARE(e.Number(), int(DataErrorNumber::NotFound));
    }
}

void TestNames::spaceInMessages()
{
    // Each run of ASCII whitespace, including tab, carriage return, line feed, vertical tab and
    // form feed, becomes one space. Leading and trailing runs are collapsed too, not trimmed.
    QCOMPARE(ascii::CollapsedSpace(u" a \t\r\n b\v\fc "), QStringLiteral(" a b c "));
    // An ideographic space belongs to the Chinese text around it.
    QCOMPARE(ascii::CollapsedSpace(u"数据\u3000库  名"), QStringLiteral("数据\u3000库 名"));
}

QTEST_GUILESS_MAIN(TestNames)
#include "tst_names.moc"
