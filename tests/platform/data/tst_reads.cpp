#include "CategoryTables.h"
#include "DataCases.h"
#include "TestDatabases.h"

#include "DataError.h"
#include "SqlDatabase.h"

#include <QTest>

using vcat::DataError;
using vcat::Recordset;
using vcat::data::Engine;
using vcat::test::CategoryTables;
using vcat::test::ErrorOf;

namespace {

const QString kCodesOf = QStringLiteral("select * from dsigns where csign=?");

void AddCode(vcat::data::SqlDatabase &db, const QString &sign, const QString &code)
{
    db.Execute(QStringLiteral("insert into dsigns (csign, ccode) values (?, ?)"), {sign, code});
}

void AddThrough(Recordset &rs, const QString &sign, const QString &code)
{
    rs.AddNew();
    rs.Collect(QStringLiteral("cSign"), sign);
    rs.Collect(QStringLiteral("cCode"), code);
    rs.Update();
}

// "sign code" of every row ForEachRow hands over, through db's own form or the snapshot form
// every database has.
QStringList Visited(vcat::Database &db, bool snapshotForm, const QStringList &columns)
{
    QStringList seen;
    const auto visit = [&seen](const QVariantList &row) {
        QStringList values;
        for (const QVariant &v : row)
            values << (v.isNull() ? QStringLiteral("NULL") : v.toString());
        seen << values.join(QLatin1Char(' '));
    };
    const QString select = QStringLiteral("select csign, ccode from dsigns where ccode<>? order by ccode");
    if (snapshotForm)
        db.vcat::Database::ForEachRow(select, columns, {QStringLiteral("9999")}, visit);
    else
        db.ForEachRow(select, columns, {QStringLiteral("9999")}, visit);
    return seen;
}

QStringList Codes(Recordset &rs)
{
    QStringList codes;
    if (rs.RecordCount() == 0)
        return codes;
    for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext())
        codes.append(rs.Fields(QStringLiteral("cCode")).Value.toString());
    return codes;
}

} // namespace

// What the data layer reads and keeps: a whole table opened for adding rows is read only when
// asked, a set opened on use not even that before its first use, and statements with values
// stay prepared across calls.
class tst_Reads : public QObject {
    Q_OBJECT

private slots:
    void engines_data();
    void tableSetReadWhenAsked_data() { engines_data(); }
    void tableSetReadWhenAsked();
    void tableSetReadInRolledBackTransaction_data() { engines_data(); }
    void tableSetReadInRolledBackTransaction();
    void setOpenedOnUse_data();
    void setOpenedOnUse();
    void keptStatementFollowsChangedTable_data() { engines_data(); }
    void keptStatementFollowsChangedTable();
    void readAgainWithOtherValues_data() { vcat::test::EngineRows(); }
    void readAgainWithOtherValues();
    void rowsHandedOverOnce_data() { vcat::test::EngineRows(); }
    void rowsHandedOverOnce();
};

void tst_Reads::engines_data()
{
    QTest::addColumn<Engine>("engine");
    for (Engine e : vcat::test::TestEngines())
        QTest::newRow(qPrintable(vcat::test::EngineName(e))) << e;
}

void tst_Reads::tableSetReadWhenAsked()
{
    QFETCH(Engine, engine);
    VCAT_REQUIRE_ENGINE(engine);
    CategoryTables t(vcat::test::NewTestDatabase(engine));
    AddCode(*t.db, QStringLiteral("记"), QStringLiteral("1001"));

    auto rs = t.db->OpenRecordset(QStringLiteral("dsigns"), vcat::dbOpenDynaset);
    // Rows added through the set before anything reads it are read back once, with the rows
    // stored meanwhile by others.
    rs->AddNew();
    rs->Collect(QStringLiteral("cSign"), QStringLiteral("收"));
    rs->Collect(QStringLiteral("cCode"), QStringLiteral("1002"));
    rs->Update();
    t.db->Execute(QStringLiteral("delete from dsigns where ccode=?"), {QStringLiteral("1001")});
    AddCode(*t.db, QStringLiteral("付"), QStringLiteral("1003"));

    QCOMPARE(Codes(*rs), (QStringList{"1002", "1003"}));
    // The new row's bookmark finds it after the read.
    rs->SetBookmark(rs->LastModified());
    QCOMPARE(rs->Fields(QStringLiteral("cCode")).Value.toString(), QStringLiteral("1002"));

    // Once read, it is a set like any other: what it adds shows at once.
    rs->AddNew();
    rs->Collect(QStringLiteral("cSign"), QStringLiteral("转"));
    rs->Collect(QStringLiteral("cCode"), QStringLiteral("1004"));
    rs->Update();
    QCOMPARE(Codes(*rs), (QStringList{"1002", "1003", "1004"}));
    // An unknown field is refused before any row is read.
    auto fresh = t.db->OpenRecordset(QStringLiteral("dsigns"), vcat::dbOpenDynaset);
    fresh->AddNew();
    QVERIFY_THROWS_EXCEPTION(DataError, fresh->Collect(QStringLiteral("nosuch"), 1));
}

void tst_Reads::tableSetReadInRolledBackTransaction()
{
    QFETCH(Engine, engine);
    VCAT_REQUIRE_ENGINE(engine);
    CategoryTables t(vcat::test::NewTestDatabase(engine));
    AddCode(*t.db, QStringLiteral("记"), QStringLiteral("1001"));
    auto rs = t.db->OpenRecordset(QStringLiteral("dsigns"), vcat::dbOpenDynaset);

    t.db->BeginTrans();
    AddCode(*t.db, QStringLiteral("收"), QStringLiteral("1002"));
    rs->AddNew();
    rs->Collect(QStringLiteral("cSign"), QStringLiteral("付"));
    rs->Collect(QStringLiteral("cCode"), QStringLiteral("1003"));
    rs->Update();
    QCOMPARE(Codes(*rs), (QStringList{"1001", "1002", "1003"}));
    t.db->Rollback();

    // Rows read inside the transaction that was undone are not kept.
    QCOMPARE(Codes(*rs), QStringList{"1001"});
}

void tst_Reads::setOpenedOnUse_data()
{
    QTest::addColumn<Engine>("engine");
    QTest::addColumn<QString>("source"); // over dsigns; "nosuch" stands for it where it is missing
    for (Engine e : vcat::test::TestEngines()) {
        const QByteArray name = vcat::test::EngineName(e).toUtf8();
        QTest::addRow("on use: a table/%s", name.constData()) << e << QStringLiteral("dsigns");
        QTest::addRow("on use: a select/%s", name.constData()) << e << QStringLiteral("select * from dsigns order by i_id");
    }
}

// A set opened on use reads and checks nothing before it is first used: a missing table is
// reported there, the rows are those stored by then, and rows read inside a transaction that
// is undone are read again.
void tst_Reads::setOpenedOnUse()
{
    QFETCH(Engine, engine);
    QFETCH(QString, source);
    VCAT_REQUIRE_ENGINE(engine);
    CategoryTables t(vcat::test::NewTestDatabase(engine));
    AddCode(*t.db, QStringLiteral("记"), QStringLiteral("1001"));

    const QString missing = QString(source).replace(QStringLiteral("dsigns"), QStringLiteral("nosuch"));
    auto gone = t.db->OpenRecordsetOnUse(missing, vcat::dbOpenDynaset);
    QCOMPARE(ErrorOf([&] { gone->AddNew(); }), int(vcat::DataErrorNumber::NotFound));
    QCOMPARE(ErrorOf([&] { gone->RecordCount(); }), int(vcat::DataErrorNumber::NotFound));

    auto rs = t.db->OpenRecordsetOnUse(source, vcat::dbOpenDynaset);
    t.db->Execute(QStringLiteral("delete from dsigns where ccode=?"), {QStringLiteral("1001")});
    AddCode(*t.db, QStringLiteral("收"), QStringLiteral("1002"));
    AddThrough(*rs, QStringLiteral("付"), QStringLiteral("1003"));
    QCOMPARE(Codes(*rs), (QStringList{"1002", "1003"}));
    rs->SetBookmark(rs->LastModified());
    QCOMPARE(rs->Fields(QStringLiteral("cSign")).Value.toString(), QStringLiteral("付"));

    auto inside = t.db->OpenRecordsetOnUse(source, vcat::dbOpenDynaset);
    t.db->BeginTrans();
    AddThrough(*inside, QStringLiteral("转"), QStringLiteral("1004"));
    QCOMPARE(Codes(*inside), (QStringList{"1002", "1003", "1004"}));
    t.db->Rollback();
    QCOMPARE(Codes(*inside), (QStringList{"1002", "1003"}));
}

void tst_Reads::keptStatementFollowsChangedTable()
{
    QFETCH(Engine, engine);
    VCAT_REQUIRE_ENGINE(engine);
    CategoryTables t(vcat::test::NewTestDatabase(engine));
    AddCode(*t.db, QStringLiteral("记"), QStringLiteral("1001"));
    QCOMPARE(Codes(*t.db->OpenRecordset(kCodesOf, vcat::dbOpenSnapshot, {QStringLiteral("记")})), QStringList{"1001"});

    // The host changes the table while the statement is kept.
    t.db->Execute(QStringLiteral("alter table dsigns add column cnote varchar(10)"));
    auto rs = t.db->OpenRecordset(kCodesOf, vcat::dbOpenSnapshot, {QStringLiteral("记")});
    QCOMPARE(Codes(*rs), QStringList{"1001"});
    rs->MoveFirst();
    QVERIFY(rs->Fields(QStringLiteral("cnote")).Value.isNull());

    // Inside a transaction the engine refuses the statement for good; the failure is reported
    // and the statement is prepared afresh afterwards.
    t.db->Execute(QStringLiteral("alter table dsigns add column cmore varchar(10)"));
    t.db->BeginTrans();
    bool failed = false;
    try {
        Codes(*t.db->OpenRecordset(kCodesOf, vcat::dbOpenSnapshot, {QStringLiteral("记")}));
    } catch (const DataError &) {
        failed = true;
    }
    t.db->Rollback();
    // SQLite prepares a changed table's statement again by itself and never fails here.
    QCOMPARE(failed, engine == Engine::Postgres);
    auto after = t.db->OpenRecordset(kCodesOf, vcat::dbOpenSnapshot, {QStringLiteral("记")});
    after->MoveFirst();
    QVERIFY(after->Fields(QStringLiteral("cmore")).Value.isNull());
}

// One read asked again and again with other values: each answer is that value's own rows,
// whatever the engine keeps between the calls.
void tst_Reads::readAgainWithOtherValues()
{
    QFETCH(Engine, engine);
    VCAT_REQUIRE_ENGINE(engine);
    CategoryTables t(vcat::test::NewTestDatabase(engine));
    AddCode(*t.db, QStringLiteral("记"), QStringLiteral("1001"));
    AddCode(*t.db, QStringLiteral("收"), QStringLiteral("1002"));
    for (int round = 0; round < 3; ++round) {
        QCOMPARE(Codes(*t.db->OpenRecordset(kCodesOf, vcat::dbOpenSnapshot, {QStringLiteral("记")})), QStringList{"1001"});
        QCOMPARE(Codes(*t.db->OpenRecordset(kCodesOf, vcat::dbOpenSnapshot, {QStringLiteral("收")})), QStringList{"1002"});
        QCOMPARE(Codes(*t.db->OpenRecordset(kCodesOf, vcat::dbOpenSnapshot, {QStringLiteral("付")})), QStringList{});
    }
}

QTEST_GUILESS_MAIN(tst_Reads)
#include "tst_reads.moc"

// A select read once hands every row over in order, with the columns asked for, named in any
// case and in any order, the same as the snapshot form; a column the select lacks is refused.
void tst_Reads::rowsHandedOverOnce()
{
    QFETCH(Engine, engine);
    VCAT_REQUIRE_ENGINE(engine);
    CategoryTables t(vcat::test::NewTestDatabase(engine));
    const QStringList columns{QStringLiteral("cCode"), QStringLiteral("CSIGN")};
    // Nothing to hand over is no failure, in either form.
    QCOMPARE(Visited(*t.db, false, columns), QStringList());
    QCOMPARE(Visited(*t.db, true, columns), QStringList());
    for (int i = 0; i < 250; ++i)
        AddCode(*t.db, i % 2 ? QStringLiteral("收") : QStringLiteral("付"), QString::number(100000 + i));

    const QStringList streamed = Visited(*t.db, false, columns);
    QCOMPARE(streamed.size(), 250);
    QCOMPARE(streamed.first(), QStringLiteral("100000 付"));
    QCOMPARE(streamed.last(), QStringLiteral("100249 收"));
    QCOMPARE(streamed, Visited(*t.db, true, columns));
    for (const bool snapshotForm : {false, true}) {
        const int refused = ErrorOf([&] { Visited(*t.db, snapshotForm, {QStringLiteral("nosuch")}); });
        QVERIFY2(refused != 0, snapshotForm ? "snapshot form" : "streamed form");
    }
    // The connection goes on after the refusal.
    QCOMPARE(Visited(*t.db, false, columns), streamed);
}
