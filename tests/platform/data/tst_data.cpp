#include "CategoryTables.h"
#include "DataCases.h"
#include "RecordingDatabase.h"
#include "TestDatabases.h"

#include "DataError.h"
#include "EngineProfile.h"
#include "SqlDatabase.h"

#include <QTemporaryDir>
#include <QTest>

#include <functional>

using vcat::DataError;
using vcat::Recordset;
using vcat::data::Engine;
using vcat::data::SqlDatabase;
using vcat::test::CategoryTables;
using vcat::test::AddEngineColumn;
using vcat::test::ErrorOf;
namespace Err = vcat::DataErrorNumber;

namespace {

const QString kOrdered = QStringLiteral("select * from dsign order by isignseq");

} // namespace

class tst_Data : public QObject {
    Q_OBJECT

private slots:
    void engines_data();
    void newRowIdThroughLastModifiedAndBookmark_data() { engines_data(); }
    void newRowIdThroughLastModifiedAndBookmark();
    void editUpdatesOnlyThatRow_data() { engines_data(); }
    void editUpdatesOnlyThatRow();
    void findFirstBindsHostileValues_data();
    void findFirstBindsHostileValues();
    void findFirstFollowsSetOrder_data() { engines_data(); }
    void findFirstFollowsSetOrder();
    void findFirstOnSelectWithParams_data() { engines_data(); }
    void findFirstOnSelectWithParams();
    void fieldsNullAndValues_data() { engines_data(); }
    void fieldsNullAndValues();
    void changesRefusedOnReadOnlySets_data();
    void changesRefusedOnReadOnlySets();
    void misuseFailsWithNumber_data();
    void misuseFailsWithNumber();
    void emptySetIsEof_data() { engines_data(); }
    void emptySetIsEof();
    void rollbackUndoesExecuteAndUpdate_data() { engines_data(); }
    void rollbackUndoesExecuteAndUpdate();
    void nestedRollbackUndoesInnerOnly_data() { engines_data(); }
    void nestedRollbackUndoesInnerOnly();
    void failedStatementInTransaction_data();
    void failedStatementInTransaction();
    void engineErrorsMapToNumbers_data();
    void engineErrorsMapToNumbers();
    void openFailsWith3146_data();
    void openFailsWith3146();
    void repeatedStatementWithNewValues_data() { engines_data(); }
    void repeatedStatementWithNewValues();
    void hasTableAndQueryValue_data() { engines_data(); }
    void hasTableAndQueryValue();
    void recordingDatabaseRecordsAndForwards_data() { engines_data(); }
    void recordingDatabaseRecordsAndForwards();
};

void tst_Data::engines_data()
{
    vcat::test::EngineRows();
}

// Declares the fixture of a per-engine case, or leaves the case when the engine is missing.
#define LEDGER_FOR_ENGINE()                                                                        \
    QFETCH(Engine, engine);                                                                        \
    VCAT_REQUIRE_ENGINE(engine);                                                                   \
    CategoryTables t(vcat::test::NewTestDatabase(engine))

void tst_Data::newRowIdThroughLastModifiedAndBookmark()
{
    LEDGER_FOR_ENGINE();
    const qlonglong first = t.Add(QStringLiteral("记"), 1, QStringLiteral("记账凭证"));
    auto rs = t.db->OpenRecordset(kOrdered, vcat::dbOpenDynaset);

    QList<qlonglong> ids;
    for (const QString &sign : {QStringLiteral("收"), QStringLiteral("付")}) {
        rs->AddNew();
        rs->Collect(QStringLiteral("cSign"), sign);
        rs->Collect(QStringLiteral("isignseq"), 2);
        rs->Collect(QStringLiteral("ctext"), sign + QStringLiteral("款凭证"));
        rs->Update();
        // The current row stays where it was; the bookmark brings the new one.
        QCOMPARE(rs->Fields(QStringLiteral("cSign")).Value.toString(), QStringLiteral("记"));
        rs->SetBookmark(rs->LastModified());
        QCOMPARE(rs->Fields(QStringLiteral("cSign")).Value.toString(), sign);
        QCOMPARE(rs->Bookmark().toLongLong(), rs->LastModified().toLongLong());
        ids << rs->Fields(QStringLiteral("i_id")).Value.toLongLong();
        QCOMPARE(t.db->QueryValue(QStringLiteral("select i_id from dsign where csign=?"), {sign}).toLongLong(), ids.last());
        rs->MoveFirst();
    }
    QVERIFY(ids[0] != first && ids[1] != first && ids[0] != ids[1]);
    QCOMPARE(rs->RecordCount(), 3);
    QCOMPARE(t.Count(QStringLiteral("dsign")), 3);

    // A table-name dynaset adds the same way and reads back in key order.
    auto codes = t.db->OpenRecordset(QStringLiteral("dsigns"), vcat::dbOpenDynaset);
    for (const QString &code : {QStringLiteral("1002"), QStringLiteral("1001")}) {
        codes->AddNew();
        codes->Collect(QStringLiteral("cSign"), QStringLiteral("收"));
        codes->Collect(QStringLiteral("cCode"), code);
        codes->Update();
    }
    auto reread = t.db->OpenRecordset(QStringLiteral("dsigns"), vcat::dbOpenSnapshot);
    QCOMPARE(reread->Fields(QStringLiteral("ccode")).Value.toString(), QStringLiteral("1002"));
    reread->MoveNext();
    QCOMPARE(reread->Fields(QStringLiteral("CCODE")).Value.toString(), QStringLiteral("1001"));
}

void tst_Data::editUpdatesOnlyThatRow()
{
    LEDGER_FOR_ENGINE();
    t.Add(QStringLiteral("记"), 1, QStringLiteral("记账凭证"), 0);
    const qlonglong id = t.Add(QStringLiteral("收"), 2, QStringLiteral("收款凭证"), 0);
    auto rs = t.db->OpenRecordset(kOrdered, vcat::dbOpenDynaset);
    rs->FindFirst(QStringLiteral("i_id=?"), {id});
    QVERIFY(!rs->NoMatch());
    rs->Edit();
    rs->Collect(QStringLiteral("ctext"), QStringLiteral("收入"));
    rs->Collect(QStringLiteral("itype"), qint16(3));
    QCOMPARE(rs->Fields(QStringLiteral("ctext")).Value.toString(), QStringLiteral("收入")); // edit buffer
    rs->Update();
    QCOMPARE(rs->LastModified().toLongLong(), id);
    QCOMPARE(rs->Fields(QStringLiteral("ctext")).Value.toString(), QStringLiteral("收入"));
    QCOMPARE(t.db->QueryValue(QStringLiteral("select ctext from dsign where i_id=?"), {id}).toString(), QStringLiteral("收入"));
    QCOMPARE(t.db->QueryValue(QStringLiteral("select itype + 1 from dsign where i_id=?"), {id}).toInt(), 4);
    QCOMPARE(t.db->QueryValue(QStringLiteral("select ctext from dsign where csign=?"), {QStringLiteral("记")}).toString(),
             QStringLiteral("记账凭证"));
    QCOMPARE(rs->RecordCount(), 2);
}

void tst_Data::findFirstBindsHostileValues_data()
{
    AddEngineColumn();
    QTest::addColumn<QString>("value");
    QTest::addColumn<bool>("stored");
    const struct {
        const char *name;
        QString value;
        bool stored;
    } cases[] = {
        {"quote", QStringLiteral("O'Brien"), true},
        {"or injection", QStringLiteral("' OR 1=1 --"), true},
        {"or injection, not stored", QStringLiteral("' OR '1'='1"), false},
        {"backslashes", QStringLiteral("a\\b\\'c\\"), true},
        {"percent", QStringLiteral("50%"), true},
        {"underscore", QStringLiteral("a_c"), true},
        {"semicolon", QStringLiteral("x'; DROP TABLE dsign; --"), true},
        {"emoji", QStringLiteral("凭证😀"), true},
        {"ideographic space", QStringLiteral("\u3000收\u3000"), true},
        {"wildcard, not stored", QStringLiteral("%"), false},
    };
    for (Engine e : vcat::test::TestEngines()) {
        for (const auto &c : cases)
            QTest::addRow("hostile value %s/%s", c.name, qPrintable(vcat::test::EngineName(e))) << e << c.value << c.stored;
    }
}

void tst_Data::findFirstBindsHostileValues()
{
    LEDGER_FOR_ENGINE();
    QFETCH(QString, value);
    QFETCH(bool, stored);
    // Decoys that a spliced or pattern-matched value would hit.
    t.Add(QStringLiteral("A"), 1, QStringLiteral("50x"));
    t.Add(QStringLiteral("B"), 2, QStringLiteral("abc"));
    t.Add(QStringLiteral("C"), 3, QStringLiteral("收"));
    if (stored)
        t.Add(QStringLiteral("X"), 4, value);
    auto rs = t.db->OpenRecordset(kOrdered, vcat::dbOpenDynaset);
    rs->MoveNext(); // at B

    rs->FindFirst(QStringLiteral("ctext=?"), {value});

    QCOMPARE(rs->NoMatch(), !stored);
    QCOMPARE(rs->Fields(QStringLiteral("cSign")).Value.toString(), stored ? QStringLiteral("X") : QStringLiteral("B"));
    if (stored)
        QCOMPARE(rs->Fields(QStringLiteral("ctext")).Value.toString(), value);
    QCOMPARE(t.Count(QStringLiteral("dsign")), stored ? 4 : 3);
}

void tst_Data::findFirstFollowsSetOrder()
{
    LEDGER_FOR_ENGINE();
    t.Add(QStringLiteral("a"), 3, QStringLiteral("same"));
    t.Add(QStringLiteral("b"), 1, QStringLiteral("other"));
    t.Add(QStringLiteral("c"), 2, QStringLiteral("same"));
    auto rs = t.db->OpenRecordset(kOrdered, vcat::dbOpenDynaset);

    rs->FindFirst(QStringLiteral("ctext=?"), {QStringLiteral("same")});
    QVERIFY(!rs->NoMatch());
    QCOMPARE(rs->Fields(QStringLiteral("cSign")).Value.toString(), QStringLiteral("c")); // isignseq 2 before 3

    // A row added through the set is found too.
    rs->AddNew();
    rs->Collect(QStringLiteral("cSign"), QStringLiteral("d"));
    rs->Collect(QStringLiteral("ctext"), QStringLiteral("new"));
    rs->Update();
    rs->FindFirst(QStringLiteral("ctext=? and csign=?"), {QStringLiteral("new"), QStringLiteral("d")});
    QVERIFY(!rs->NoMatch());
    QCOMPARE(rs->Fields(QStringLiteral("i_id")).Value.toLongLong(), rs->LastModified().toLongLong());

    rs->FindFirst(QStringLiteral("i_id=?"), {-1});
    QVERIFY(rs->NoMatch());
    QCOMPARE(rs->Fields(QStringLiteral("cSign")).Value.toString(), QStringLiteral("d"));
}

void tst_Data::findFirstOnSelectWithParams()
{
    LEDGER_FOR_ENGINE();
    t.Add(QStringLiteral("a"), 1, QStringLiteral("x"));
    t.Add(QStringLiteral("b"), 2, QStringLiteral("x"));
    t.Add(QStringLiteral("c"), 3, QStringLiteral("y"));
    auto rs = t.db->OpenRecordset(QStringLiteral("select * from dsign where isignseq > ? order by isignseq desc"),
                                  vcat::dbOpenSnapshot, {1});
    QCOMPARE(rs->RecordCount(), 2);
    rs->FindFirst(QStringLiteral("ctext=?"), {QStringLiteral("x")});
    QCOMPARE(rs->Fields(QStringLiteral("cSign")).Value.toString(), QStringLiteral("b"));
    rs->FindFirst(QStringLiteral("csign=?"), {QStringLiteral("a")}); // outside the select
    QVERIFY(rs->NoMatch());
}

void tst_Data::fieldsNullAndValues()
{
    LEDGER_FOR_ENGINE();
    auto rs = t.db->OpenRecordset(kOrdered, vcat::dbOpenDynaset);
    rs->AddNew();
    rs->Collect(QStringLiteral("cSign"), QStringLiteral("记"));
    rs->Collect(QStringLiteral("ctext"), QString()); // an empty text, not Null
    rs->Collect(QStringLiteral("itype"), QVariant()); // Null
    rs->Update();
    rs->SetBookmark(rs->LastModified());

    QVERIFY(rs->Fields(QStringLiteral("itype")).Value.isNull());
    QVERIFY(rs->Fields(QStringLiteral("isignseq")).Value.isNull()); // never set
    QVERIFY(!rs->Fields(QStringLiteral("ctext")).Value.isNull());
    QCOMPARE(rs->Fields(QStringLiteral("ctext")).Value.toString(), QString());
    auto again = t.db->OpenRecordset(QStringLiteral("dsign"), vcat::dbOpenSnapshot);
    QVERIFY(again->Fields(QStringLiteral("itype")).Value.isNull());
    QVERIFY(!again->Fields(QStringLiteral("ctext")).Value.isNull());
    QVERIFY(t.db->QueryValue(QStringLiteral("select itype from dsign")).isNull());
    QVERIFY(t.db->QueryValue(QStringLiteral("select i_id from dsign where csign=?"), {QStringLiteral("none")}).isNull());
}

void tst_Data::changesRefusedOnReadOnlySets_data()
{
    AddEngineColumn();
    QTest::addColumn<QString>("source");
    QTest::addColumn<int>("type");
    const struct {
        const char *name;
        QString source;
        int type;
    } cases[] = {
        {"snapshot of a table", QStringLiteral("dsign"), vcat::dbOpenSnapshot},
        {"snapshot of a select", kOrdered, vcat::dbOpenSnapshot},
        {"dynaset over a join", QStringLiteral("select * from dsign, dsigns where dsign.csign = dsigns.csign"), vcat::dbOpenDynaset},
        {"dynaset without key", QStringLiteral("select csign, ctext from dsign"), vcat::dbOpenDynaset},
    };
    for (Engine e : vcat::test::TestEngines()) {
        for (const auto &c : cases)
            QTest::addRow("read only %s/%s", c.name, qPrintable(vcat::test::EngineName(e))) << e << c.source << c.type;
    }
}

void tst_Data::changesRefusedOnReadOnlySets()
{
    LEDGER_FOR_ENGINE();
    QFETCH(QString, source);
    QFETCH(int, type);
    t.Add(QStringLiteral("记"), 1, QStringLiteral("记账凭证"));
    t.db->Execute(QStringLiteral("insert into dsigns (csign, ccode) values (?, ?)"), {QStringLiteral("记"), QStringLiteral("1001")});
    auto rs = t.db->OpenRecordset(source, type);
    QCOMPARE(rs->RecordCount(), 1);
    QCOMPARE(ErrorOf([&] { rs->AddNew(); }), Err::ReadOnly);
    QCOMPARE(ErrorOf([&] { rs->Edit(); }), Err::ReadOnly);
    QCOMPARE(ErrorOf([&] { rs->Update(); }), Err::UpdateWithoutEdit);
    QCOMPARE(t.db->QueryValue(QStringLiteral("select ctext from dsign")).toString(), QStringLiteral("记账凭证"));
}

void tst_Data::misuseFailsWithNumber_data()
{
    AddEngineColumn();
    QTest::addColumn<int>("misuse");
    QTest::addColumn<int>("number");
    const struct {
        const char *name;
        int number;
    } cases[] = {
        {"update without addnew or edit", Err::UpdateWithoutEdit},
        {"collect without addnew or edit", Err::UpdateWithoutEdit},
        {"field after the last row", Err::NoCurrentRecord},
        {"movenext after the last row", Err::NoCurrentRecord},
        {"edit after the last row", Err::NoCurrentRecord},
        {"bookmark of no row", Err::NoCurrentRecord},
        {"lastmodified before any change", Err::NoCurrentRecord},
        {"unknown field", Err::Other},
        {"unknown field in collect", Err::Other},
        {"findfirst with a bad criteria", Err::Other},
        {"use after close", Err::Other},
        {"source neither table nor select", Err::NotFound},
        {"missing table", Err::NotFound},
        {"statement on a missing table", Err::NotFound},
    };
    for (Engine e : vcat::test::TestEngines()) {
        for (int i = 0; i < int(std::size(cases)); ++i)
            QTest::addRow("misuse %s/%s", cases[i].name, qPrintable(vcat::test::EngineName(e))) << e << i << cases[i].number;
    }
}

void tst_Data::misuseFailsWithNumber()
{
    LEDGER_FOR_ENGINE();
    QFETCH(int, misuse);
    QFETCH(int, number);
    t.Add(QStringLiteral("记"), 1, QStringLiteral("记账凭证"));
    auto rs = t.db->OpenRecordset(kOrdered, vcat::dbOpenDynaset);
    auto past = [&] { rs->MoveNext(); };
    const std::function<void()> ops[] = {
        [&] { rs->Update(); },
        [&] { rs->Collect(QStringLiteral("ctext"), 1); },
        [&] { past(); rs->Fields(QStringLiteral("ctext")); },
        [&] { past(); rs->MoveNext(); },
        [&] { past(); rs->Edit(); },
        [&] { past(); rs->Bookmark(); },
        [&] { rs->LastModified(); },
        [&] { rs->Fields(QStringLiteral("nosuch")); },
        [&] { rs->Edit(); rs->Collect(QStringLiteral("ctext = 'x', csign"), 1); },
        [&] { rs->FindFirst(QStringLiteral("nosuch_column = ?"), {1}); },
        [&] { rs->Close(); rs->MoveFirst(); },
        [&] { t.db->OpenRecordset(QStringLiteral("dsign; delete from dsign"), vcat::dbOpenDynaset); },
        [&] { t.db->OpenRecordset(QStringLiteral("nosuch"), vcat::dbOpenDynaset); },
        [&] { t.db->Execute(QStringLiteral("delete from nosuch where csign=?"), {QStringLiteral("x")}); },
    };
    QCOMPARE(ErrorOf(ops[misuse]), number);
    QCOMPARE(t.Count(QStringLiteral("dsign")), 1);
}

void tst_Data::emptySetIsEof()
{
    LEDGER_FOR_ENGINE();
    auto table = t.db->OpenRecordset(QStringLiteral("dsign"), vcat::dbOpenDynaset);
    QVERIFY(table->Eof());
    QCOMPARE(table->RecordCount(), 0);
    auto select = t.db->OpenRecordset(QStringLiteral("select * from dsigns where csign=?"), vcat::dbOpenSnapshot,
                                      {QStringLiteral("记")});
    QVERIFY(select->Eof());
    QCOMPARE(select->RecordCount(), 0);

    t.Add(QStringLiteral("记"), 1, QStringLiteral("记账凭证"));
    t.Add(QStringLiteral("收"), 2, QStringLiteral("收款凭证"));
    auto two = t.db->OpenRecordset(kOrdered, vcat::dbOpenSnapshot);
    QVERIFY(!two->Eof());
    two->MoveNext();
    QVERIFY(!two->Eof());
    two->MoveNext();
    QVERIFY(two->Eof());
    two->MoveFirst();
    QCOMPARE(two->Fields(QStringLiteral("cSign")).Value.toString(), QStringLiteral("记"));
}

void tst_Data::rollbackUndoesExecuteAndUpdate()
{
    LEDGER_FOR_ENGINE();
    const qlonglong id = t.Add(QStringLiteral("记"), 1, QStringLiteral("记账凭证"));
    auto rs = t.db->OpenRecordset(kOrdered, vcat::dbOpenDynaset);
    auto codes = t.db->OpenRecordset(QStringLiteral("dsigns"), vcat::dbOpenDynaset);

    t.db->BeginTrans();
    QVERIFY(t.db->InTransaction());
    rs->Edit();
    rs->Collect(QStringLiteral("ctext"), QStringLiteral("changed"));
    rs->Update();
    rs->AddNew();
    rs->Collect(QStringLiteral("cSign"), QStringLiteral("收"));
    rs->Update();
    codes->AddNew();
    codes->Collect(QStringLiteral("cSign"), QStringLiteral("记"));
    codes->Collect(QStringLiteral("cCode"), QStringLiteral("1001"));
    codes->Update();
    t.db->Execute(QStringLiteral("delete from dsign where csign=?"), {QStringLiteral("记")});
    t.db->Rollback();

    QVERIFY(!t.db->InTransaction());
    QCOMPARE(t.Count(QStringLiteral("dsign")), 1);
    QCOMPARE(t.Count(QStringLiteral("dsigns")), 0);
    QCOMPARE(t.db->QueryValue(QStringLiteral("select ctext from dsign where i_id=?"), {id}).toString(),
             QStringLiteral("记账凭证"));
    // The open sets forget the rolled-back rows too.
    QCOMPARE(rs->RecordCount(), 1);
    QCOMPARE(codes->RecordCount(), 0);
    QCOMPARE(rs->Fields(QStringLiteral("ctext")).Value.toString(), QStringLiteral("记账凭证"));

    // The same work committed stays.
    {
        vcat::TransactionScope scope(*t.db);
        t.db->Execute(QStringLiteral("update dsign set ctext=? where i_id=?"), {QStringLiteral("kept"), id});
        scope.Commit();
    }
    QCOMPARE(t.db->QueryValue(QStringLiteral("select ctext from dsign where i_id=?"), {id}).toString(), QStringLiteral("kept"));
}

void tst_Data::nestedRollbackUndoesInnerOnly()
{
    LEDGER_FOR_ENGINE();
    auto rs = t.db->OpenRecordset(kOrdered, vcat::dbOpenDynaset);
    auto add = [&rs](const QString &sign) {
        rs->AddNew();
        rs->Collect(QStringLiteral("cSign"), sign);
        rs->Update();
    };
    t.db->BeginTrans();
    add(QStringLiteral("外"));
    t.db->BeginTrans();
    add(QStringLiteral("内"));
    QCOMPARE(ErrorOf([&] { t.Add(QStringLiteral("外"), 3, QStringLiteral("duplicate")); }), Err::DuplicateKey);
    t.db->Rollback();
    t.db->CommitTrans();
    QCOMPARE(t.Count(QStringLiteral("dsign")), 1);
    QCOMPARE(t.db->QueryValue(QStringLiteral("select csign from dsign")).toString(), QStringLiteral("外"));
    QCOMPARE(rs->RecordCount(), 1);
    rs->MoveFirst();
    QCOMPARE(rs->Fields(QStringLiteral("cSign")).Value.toString(), QStringLiteral("外"));
}

void tst_Data::failedStatementInTransaction_data()
{
    AddEngineColumn();
    QTest::addColumn<bool>("commit");
    for (Engine e : vcat::test::TestEngines()) {
        const QByteArray name = vcat::test::EngineName(e).toLatin1();
        QTest::addRow("failure then rollback/%s", name.constData()) << e << false;
        QTest::addRow("failure then commit refused/%s", name.constData()) << e << true;
    }
}

void tst_Data::failedStatementInTransaction()
{
    LEDGER_FOR_ENGINE();
    QFETCH(bool, commit);
    t.Add(QStringLiteral("记"), 1, QStringLiteral("记账凭证"));
    auto rs = t.db->OpenRecordset(kOrdered, vcat::dbOpenDynaset);

    t.db->BeginTrans();
    t.Add(QStringLiteral("收"), 2, QStringLiteral("收款凭证"));
    rs->AddNew();
    rs->Collect(QStringLiteral("cSign"), QStringLiteral("记"));
    QCOMPARE(ErrorOf([&] { rs->Update(); }), Err::DuplicateKey);
    if (commit)
        QCOMPARE(ErrorOf([&] { t.db->CommitTrans(); }), Err::DuplicateKey);
    QCOMPARE(ErrorOf([&] { t.db->Rollback(); }), 0);

    QVERIFY(!t.db->InTransaction());
    QCOMPARE(t.Count(QStringLiteral("dsign")), 1);
    t.Add(QStringLiteral("付"), 3, QStringLiteral("付款凭证")); // the connection works on
    QCOMPARE(t.Count(QStringLiteral("dsign")), 2);
}

void tst_Data::engineErrorsMapToNumbers_data()
{
    QTest::addColumn<Engine>("engine");
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("number");
    const Engine lite = Engine::Sqlite;
    const Engine pg = Engine::Postgres;
    QTest::newRow("sqlite foreign key 787") << lite << "787" << "FOREIGN KEY constraint failed" << Err::RelatedRecords;
    QTest::newRow("sqlite unique 2067") << lite << "2067" << "UNIQUE constraint failed: t.a" << Err::DuplicateKey;
    QTest::newRow("sqlite primary key 1555") << lite << "1555" << "UNIQUE constraint failed: t.id" << Err::DuplicateKey;
    QTest::newRow("sqlite busy 5") << lite << "5" << "database is locked" << Err::Locked;
    QTest::newRow("sqlite busy snapshot 517") << lite << "517" << "database is locked" << Err::Locked;
    QTest::newRow("sqlite locked 6") << lite << "6" << "database table is locked" << Err::Locked;
    QTest::newRow("sqlite cannot open 14") << lite << "14" << "unable to open database file" << Err::ConnectionLost;
    QTest::newRow("sqlite missing table") << lite << "1" << "no such table: nosuch" << Err::NotFound;
    QTest::newRow("sqlite syntax") << lite << "1" << "near \"x\": syntax error" << Err::Other;
    QTest::newRow("pg foreign key 23503") << pg << "23503" << "violates foreign key" << Err::RelatedRecords;
    QTest::newRow("pg unique 23505") << pg << "23505" << "duplicate key" << Err::DuplicateKey;
    QTest::newRow("pg lock not available 55P03") << pg << "55P03" << "lock timeout" << Err::Locked;
    QTest::newRow("pg serialization 40001") << pg << "40001" << "could not serialize" << Err::Locked;
    QTest::newRow("pg deadlock 40P01") << pg << "40P01" << "deadlock detected" << Err::Locked;
    QTest::newRow("pg connection 08006") << pg << "08006" << "connection failure" << Err::ConnectionLost;
    QTest::newRow("pg admin shutdown 57P01") << pg << "57P01" << "terminating connection" << Err::ConnectionLost;
    QTest::newRow("pg missing table 42P01") << pg << "42P01" << "relation does not exist" << Err::NotFound;
    QTest::newRow("pg aborted transaction 25P02") << pg << "25P02" << "current transaction is aborted" << Err::Other;
    QTest::newRow("sqlite not null 1299") << lite << "1299" << "NOT NULL constraint failed" << Err::Other;
    QTest::newRow("sqlite check 275") << lite << "275" << "CHECK constraint failed" << Err::Other;
    QTest::newRow("sqlite trigger 1811") << lite << "1811" << "unlucky" << Err::Other;
    QTest::newRow("sqlite read only 8") << lite << "8" << "attempt to write a readonly database" << Err::ReadOnly;
    QTest::newRow("sqlite corrupt 11") << lite << "11" << "database disk image is malformed" << Err::Corrupt;
    QTest::newRow("sqlite not a database 26") << lite << "26" << "file is not a database" << Err::Corrupt;
    QTest::newRow("sqlite disk io 10") << lite << "10" << "disk I/O error" << Err::ConnectionLost;
    QTest::newRow("pg not null 23502") << pg << "23502" << "null value" << Err::Other;
    QTest::newRow("pg check 23514") << pg << "23514" << "violates check constraint" << Err::Other;
    QTest::newRow("pg restrict 23001") << pg << "23001" << "restrict violation" << Err::RelatedRecords;
    QTest::newRow("pg statement timeout 57014") << pg << "57014" << "canceling statement" << Err::Locked;
    QTest::newRow("pg read only 25006") << pg << "25006" << "read-only transaction" << Err::ReadOnly;
    QTest::newRow("pg data corrupted XX001") << pg << "XX001" << "invalid page" << Err::Corrupt;
    QTest::newRow("pg raise exception P0001") << pg << "P0001" << "unlucky" << Err::Other;
    QTest::newRow("pg server gone, no code") << pg << "" << "server closed the connection unexpectedly" << Err::ConnectionLost;
}

void tst_Data::engineErrorsMapToNumbers()
{
    QFETCH(Engine, engine);
    QFETCH(QString, code);
    QFETCH(QString, text);
    QFETCH(int, number);
    const QSqlError error(QStringLiteral("driver"), text, QSqlError::StatementError, code);
    QCOMPARE(vcat::data::EngineProfile::For(engine)->ErrorNumber(error), number);
}

void tst_Data::openFailsWith3146_data()
{
    QTest::addColumn<Engine>("engine");
    QTest::addColumn<QString>("url");
    QTest::addColumn<QString>("secret");
    QTest::newRow("sqlite file missing") << Engine::Sqlite << QStringLiteral("sqlite:/nonexistent/dir/x.sqlite") << QString();
    QTest::newRow("sqlite not a database") << Engine::Sqlite << QStringLiteral("NOT_A_DB") << QString();
    QTest::newRow("pg database missing") << Engine::Postgres << QStringLiteral("DB:vcat_no_such_db") << QString();
    QTest::newRow("pg password in url refused") << Engine::Postgres << QStringLiteral("postgresql://u:Secr3tPw@127.0.0.1:1/x")
                                                << QStringLiteral("Secr3tPw");
    QTest::newRow("pg no server") << Engine::Postgres << QStringLiteral("postgresql://postgres@127.0.0.1:1/x") << QString();
    QTest::newRow("pg url without database") << Engine::Postgres << QStringLiteral("postgresql://postgres@127.0.0.1:1") << QString();
}

void tst_Data::openFailsWith3146()
{
    QFETCH(Engine, engine);
    QFETCH(QString, url);
    QFETCH(QString, secret);
    QTemporaryDir dir;
    if (url == QLatin1String("NOT_A_DB")) {
        url = dir.filePath(QStringLiteral("text.sqlite"));
        QFile f(url);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(4096, 'x'));
    } else if (url.startsWith(QLatin1String("DB:"))) {
        VCAT_REQUIRE_ENGINE(engine);
        url = vcat::test::WithDatabase(vcat::test::TestPostgresUrl(), url.mid(3));
    }
    try {
        SqlDatabase::Open(url);
        QFAIL("opened");
    } catch (const DataError &e) {
        QCOMPARE(e.Number(), Err::ConnectionLost);
        QVERIFY(!e.Description().contains(QLatin1Char('\n')));
        if (!secret.isEmpty())
            QVERIFY(!e.Description().contains(secret));
    }
}

void tst_Data::repeatedStatementWithNewValues()
{
    LEDGER_FOR_ENGINE();
    for (const QString &s : {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")})
        t.Add(s, 0, s);
    const QString renumber = QStringLiteral("update dsign set isignseq=? where csign=?");
    const QStringList order = {QStringLiteral("c"), QStringLiteral("a"), QStringLiteral("b")};
    for (int i = 0; i < order.size(); ++i)
        t.db->Execute(renumber, {i + 1, order[i]});
    auto rs = t.db->OpenRecordset(kOrdered, vcat::dbOpenSnapshot);
    QStringList seen;
    for (; !rs->Eof(); rs->MoveNext())
        seen << rs->Fields(QStringLiteral("cSign")).Value.toString();
    QCOMPARE(seen, order);
}

void tst_Data::hasTableAndQueryValue()
{
    LEDGER_FOR_ENGINE();
    QVERIFY(t.db->HasTable(QStringLiteral("dsign")));
    QVERIFY(t.db->HasTable(QStringLiteral("DSIGN")));
    QVERIFY(!t.db->HasTable(QStringLiteral("nosuch")));
    QVERIFY(!t.db->HasTable(QStringLiteral("dsign; drop table dsign")));
    QVERIFY(t.db->HasTable(QStringLiteral("dsign")));
    QCOMPARE(t.db->QueryValue(QStringLiteral("select count(*) from dsign where ctext=?"), {QStringLiteral("' or 1=1 --")}).toInt(), 0);
}

void tst_Data::recordingDatabaseRecordsAndForwards()
{
    LEDGER_FOR_ENGINE();
    auto recorder = std::make_shared<vcat::test::RecordingDatabase>(t.db, t.db);
    recorder->BeginTrans();
    recorder->Execute(QStringLiteral("insert into dsign (csign) values (?)"), {QStringLiteral("记")});
    auto rs = recorder->OpenRecordset(QStringLiteral("dsign"), vcat::dbOpenDynaset);
    rs->FindFirst(QStringLiteral("csign=?"), {QStringLiteral("记")});
    recorder->Rollback();

    QCOMPARE(recorder->Operations(), (QStringList{"BeginTrans", "Execute", "OpenRecordset", "FindFirst", "Rollback"}));
    QCOMPARE(recorder->Calls().at(1).params, QVariantList{QStringLiteral("记")});
    QCOMPARE(recorder->Calls().at(2).type, int(vcat::dbOpenDynaset));
    QVERIFY(!rs->NoMatch());
    QCOMPARE(t.Count(QStringLiteral("dsign")), 0);
    recorder->hook = [](const vcat::test::RecordedCall &) { throw DataError(Err::Locked, QStringLiteral("injected")); };
    QCOMPARE(ErrorOf([&] { recorder->Execute(QStringLiteral("delete from dsign")); }), Err::Locked);
}

QTEST_GUILESS_MAIN(tst_Data)
#include "tst_data.moc"
