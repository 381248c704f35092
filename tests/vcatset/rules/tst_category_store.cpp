/*
 * Exercises CategoryStore against a real ledger database on each test engine, through
 * StorageFixture. The store sees the database only through the recording decorator, while seeding
 * and checks go straight to the database, so the log shows exactly what the store ran. The tests
 * read rows, save new and existing rows, delete, renumber and round-trip awkward values, comparing
 * both the stored tables and the recorded calls. An Injector on the recorder's hook throws at a
 * chosen call, to check that each failure is rolled back and reported.
 */
#include "CategoryStore.h"
#include "DataError.h"
#include "RulesFixture.h"
#include "StorageFixture.h"
#include "Validation.h"

#include <QTest>

using namespace vcat;
using vcat::data::Engine;
using vcat::test::EngineName;
using vcat::test::RecordedCall;
using vcat::test::StorageFixture;
using vcat::test::TestEngines;

namespace {

// The statement rsDsign is expected to be opened with: all categories, ordered by position.
const QString kAllInOrder = QStringLiteral("select * from dsign order by isignseq");
const QString kDeleteCodes = QStringLiteral("delete from dsigns where csign=?");

QVariant Null() { return QVariant(); } // what the data layer reads and writes as Null

// Prefixes the engine name, so rows for different engines get distinct names.
QTestData &EngineRow(Engine engine, const char *name)
{
    return QTest::newRow(qPrintable(EngineName(engine) + QStringLiteral(": ") + QString::fromUtf8(name)));
}

// Makes the n-th call that reaches the recorder (1 = first) fail; 0 lets everything through.
struct Injector {
    // Counts every call that reaches the recorder. The count is raised before the compare, so the
    // first call meets 1 and a failAt of 0 is never met.
    int calls = 0;
    int failAt = 0;
};

// The hook keeps the injector alive through its shared_ptr, so a test can change calls and failAt
// between saves without installing it again.
void InstallInjector(StorageFixture &f, const std::shared_ptr<Injector> &injector)
{
    f.recorder->hook = [injector](const RecordedCall &call) {
        if (++injector->calls == injector->failAt)
            throw DataError(DataErrorNumber::Other, QStringLiteral("injected at ") + call.operation);
    };
}

// A row without a stored id: empty id text and the first flag true, unlike the existing-row
// inputs, which pass an id such as " 12" and false.
CategoryStore::SaveRowInput NewRow(qint32 row, const QString &sign, const QString &name,
                                   const QString &type, const QString &codes)
{
    return {row, QString(), sign, name, type, codes, true, false};
}

} // namespace

// Category storage on every engine: reads, row saves, deletes and renumbering, the statements
// they run and what a failure leaves behind.
class TestCategoryStore : public QObject {
    Q_OBJECT

private slots:
    void engines_data();
    // Each slot whose _data reuses engines_data runs once per engine in TestEngines.
    void readCategoryRows_data() { engines_data(); }
    void readCategoryRows();
    void readCategoryRows_emptyTable_data() { engines_data(); }
    void readCategoryRows_emptyTable();
    void saveNewRow_data();
    void saveNewRow();
    void saveNewRow_isOneWholeWrite_data() { engines_data(); }
    void saveNewRow_isOneWholeWrite();
    void saveExistingRow_data();
    void saveExistingRow();
    void saveExistingRow_recordGone_data();
    void saveExistingRow_recordGone();
    void saveCategoryRow_failureAtEachStep_data();
    void saveCategoryRow_failureAtEachStep();
    void deleteCategorySign_data();
    void deleteCategorySign();
    void saveOrder_data() { engines_data(); }
    void saveOrder();
    void saveOrder_failureRollsBackEverything_data() { engines_data(); }
    void saveOrder_failureRollsBackEverything();
    void hostileValues_roundTrip_data();
    void hostileValues_roundTrip();
    void isCategoryUsed_asksTheLedger();
    void saveRenamedRow_oldSignAsStored_data() { engines_data(); }
    void saveRenamedRow_oldSignAsStored();
    void deleteCategorySign_committedDeleteStaysDone_data() { engines_data(); }
    void deleteCategorySign_committedDeleteStaysDone();
    void saveCategoryRow_setsNotOpen_data() { engines_data(); }
    void saveCategoryRow_setsNotOpen();
};

void TestCategoryStore::engines_data()
{
    QTest::addColumn<Engine>("engine");
    for (Engine e : TestEngines())
        QTest::newRow(qPrintable(EngineName(e))) << e;
}

void TestCategoryStore::readCategoryRows()
{
    QFETCH(Engine, engine);
    VCAT_REQUIRE_ENGINE(engine);
    StorageFixture f(engine);
    // Ids are inserted out of order, with seqs 1 to 5 on ids 12 to 16, so the read must sort by
    // isignseq and not by insertion.
    f.AddCategory(13, "收", "收款凭证", 1, 2);
    f.AddCodes("收", {"1002", "1001"});
    f.AddCategory(12, "记", "记账凭证", 0, 1);
    f.AddCodes("记", {"1001"});
    f.AddCategory(14, "付", Null(), Null(), 3);
    f.AddCodes("付", {"2001"});
    f.AddCategory(15, "转", "转账凭证", 3, 4);
    f.AddCategory(16, "X", "stray", 9, 5);
    f.AddCodes("X", {"3001"});

    // The sets are opened just before the read, so the recorder's log holds the opens this test
    // checks.
    CategoryStore::OpenCategorySets();
    const QList<CategoryRow> rows = CategoryStore::ReadCategoryRows();

    QStringList texts;
    for (const CategoryRow &row : rows)
        texts.append(row.RowText());
    const QStringList expected{
        " 12\t记\t记账凭证\t无限制\t",        // type 0: no codes, whatever dsigns holds
        " 13\t收\t收款凭证\t借方必有\t1002,1001", // unsorted, no blanks
        " 14\t付\t\t\t",                       // Null name and type: empty texts, no codes
        " 15\t转\t转账凭证\t凭证必无\t",        // restricted without dsigns rows
        " 16\tX\tstray\t\t3001",              // a stray code has no text but keeps its codes
    };
    QCOMPARE(texts, expected);

    QStringList opened;
    QVariantList asked;
    for (const RecordedCall &call : f.recorder->Calls()) {
        if (call.operation.startsWith(QLatin1String("OpenRecordset"))) {
            // Each open is logged as operation, statement and recordset type, for example
            // "OpenRecordset select csign, ccode from dsigns 4".
            opened.append(QStringLiteral("%1 %2 %3").arg(call.operation, call.statement).arg(call.type));
            asked += call.params;
        }
    }
    // dsigns is opened for the saves, which alone add to it: read when one does. The codes of
    // all categories come in one read, whatever the number of restricted categories.
    QCOMPARE(opened, (QStringList{"OpenRecordset " + kAllInOrder + " 2", "OpenRecordsetOnUse dsigns 2",
                                  "OpenRecordset select csign, ccode from dsigns 4"}));
    // No open binds any parameter, because the single codes read takes every sign at once.
    QCOMPARE(asked, QVariantList{});
    // Each restricted row's codes text must equal what GetLimitCodes gives for its sign; rows with
    // no codes, such as 转, are skipped.
    for (const CategoryRow &row : rows) {
        if (!row.codes.isEmpty())
            QCOMPARE(CategoryStore::GetLimitCodes(row.sign), row.codes);
    }
}

void TestCategoryStore::readCategoryRows_emptyTable()
{
    QFETCH(Engine, engine);
    VCAT_REQUIRE_ENGINE(engine);
    StorageFixture f(engine);

    CategoryStore::OpenCategorySets();

    QVERIFY(CategoryStore::ReadCategoryRows().isEmpty());
    // An unknown sign on an empty table yields empty text.
    QCOMPARE(CategoryStore::GetLimitCodes("记"), QString());
}

void TestCategoryStore::saveNewRow_data()
{
    QTest::addColumn<Engine>("engine");
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("codes");
    QTest::addColumn<QString>("storedType");
    QTest::addColumn<QStringList>("storedCodes");

    for (Engine e : TestEngines()) {
        // Type text maps to a stored number: 无限制 0, 凭证必有 4, 借方必有 1, and an empty type to Null. The
        // input "1001, 1002" shows that the blank after a comma is dropped.
        EngineRow(e, "new row: no codes, no dsigns row") << e << "无限制" << "" << "0" << QStringList{};
        EngineRow(e, "new row: codes in list order") << e << "凭证必有" << "1001, 1002" << "4" << QStringList{"1001", "1002"};
        EngineRow(e, "new row: trailing comma adds nothing") << e << "借方必有" << "1002," << "1" << QStringList{"1002"};
        EngineRow(e, "new row: a type naming nothing is Null") << e << "" << "" << "null" << QStringList{};
    }
}

void TestCategoryStore::saveNewRow()
{
    QFETCH(Engine, engine);
    QFETCH(QString, type);
    QFETCH(QString, codes);
    QFETCH(QString, storedType);
    QFETCH(QStringList, storedCodes);
    VCAT_REQUIRE_ENGINE(engine);
    StorageFixture f(engine);
    // The existing category at seq 1 must come through the insert untouched.
    f.AddCategory(12, "记", "记账凭证", 0, 1);
    CategoryStore::OpenCategorySets();

    // Row 2 becomes isignseq 2 in the stored row.
    const auto result = CategoryStore::SaveCategoryRow(NewRow(2, "收", "收款凭证", type, codes));

    QVERIFY(result.ok);
    QVERIFY(f.messages->shown.isEmpty());
    const QStringList ids = f.Column("select i_id from dsign where csign=?", {"收"});
    QCOMPARE(result.newId, ids.value(0)); // plain decimal, no blank
    QVERIFY(f.Categories().contains("记|1|记账凭证|0"));
    QVERIFY2(f.Categories().contains("收|2|收款凭证|" + storedType), qPrintable(f.Categories().join(' ')));
    QCOMPARE(f.Codes("收"), storedCodes);
    // The result reports the codes as stored: split, and in list order.
    QCOMPARE(result.codes, storedCodes);
}

// What another operator sees once the save returns: the category and all its codes, and no
// transaction left open on the ledger.
void TestCategoryStore::saveNewRow_isOneWholeWrite()
{
    QFETCH(Engine, engine);
    VCAT_REQUIRE_ENGINE(engine);
    StorageFixture f(engine);
    CategoryStore::OpenCategorySets();

    QVERIFY(CategoryStore::SaveCategoryRow(NewRow(1, "记", "记账凭证", "凭证必有", "1001,1002")).ok);

    // No transaction is left open on the fixture's connection, and a second connection to the same
    // database sees the category and both codes, so the save was committed.
    QVERIFY(!f.db->InTransaction());
    auto other = data::SqlDatabase::Open(f.db->DisplayUrl());
    QCOMPARE(other->QueryValue(QStringLiteral("select ctext from dsign where csign=?"), {QStringLiteral("记")}).toString(),
             QStringLiteral("记账凭证"));
    QCOMPARE(other->QueryValue(QStringLiteral("select count(*) from dsigns where csign=?"), {QStringLiteral("记")}).toInt(), 2);
}

void TestCategoryStore::saveExistingRow_data()
{
    QTest::addColumn<Engine>("engine");
    QTest::addColumn<QString>("sign");
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("codes");
    QTest::addColumn<bool>("inUse");
    QTest::addColumn<QString>("stored");      // the category: sign|seq|name|type
    QTest::addColumn<QStringList>("storedCodes"); // sign=codes for 收, 付, 现

    for (Engine e : TestEngines()) {
        EngineRow(e, "existing: same list is written again") << e << "收" << "借方必有" << "1001,1002" << false
            << "收|3|现收|1" << QStringList{"收=1001,1002", "付=2001", "现=9999"};
        EngineRow(e, "existing: empty list leaves no codes") << e << "收" << "无限制" << "" << false
            << "收|3|现收|0" << QStringList{"收=", "付=2001", "现=9999"};
        // Category 12 saved under 现 loses the codes under 收, and the leftover 9999 under 现 is
        // replaced by 1001, while 付 keeps 2001.
        EngineRow(e, "existing: changed sign takes the codes along") << e << "现" << "凭证必有" << "1001" << false
            << "现|3|现收|4" << QStringList{"收=", "付=2001", "现=1001"};
        // When the category is in use, the type still changes to 2 and the codes to 1002, but the
        // recorded calls must show no cSign written.
        EngineRow(e, "existing: in use never writes the sign") << e << "收" << "贷方必有" << "1002" << true
            << "收|3|现收|2" << QStringList{"收=1002", "付=2001", "现=9999"};
    }
}

void TestCategoryStore::saveExistingRow()
{
    QFETCH(Engine, engine);
    QFETCH(QString, sign);
    QFETCH(QString, type);
    QFETCH(QString, codes);
    QFETCH(bool, inUse);
    QFETCH(QString, stored);
    QFETCH(QStringList, storedCodes);
    VCAT_REQUIRE_ENGINE(engine);
    StorageFixture f(engine);
    f.AddCategory(12, "收", "收款凭证", 1, 1);
    f.AddCodes("收", {"1001", "1002"});
    f.AddCategory(13, "付", "付款凭证", 2, 2);
    f.AddCodes("付", {"2001"});
    f.AddCodes("现", {"9999"}); // left over under a sign no category carries
    // Ids of the old code rows, kept to prove below that every row under 收 was written afresh.
    const QStringList oldCodeIds = f.Column("select i_id from dsigns where csign=?", {"收"});
    CategoryStore::OpenCategorySets();
    // Cleared after opening the sets, so the log holds the save alone and index 1 below is the
    // save's second call.
    f.recorder->Clear();

    const auto result = CategoryStore::SaveCategoryRow({3, " 12", sign, "现收", type, codes, false, inUse});

    QVERIFY(result.ok);
    QVERIFY(f.messages->shown.isEmpty());
    QVERIFY(result.newId.isEmpty());
    QCOMPARE(f.Categories(), (QStringList{stored, "付|2|付款凭证|2"}));
    QStringList byCode;
    for (const char *s : {"收", "付", "现"})
        byCode.append(QString::fromUtf8(s) + "=" + f.Codes(QString::fromUtf8(s)).join(','));
    QCOMPARE(byCode, storedCodes);
    // The old rows are always replaced, never kept, even when the list did not change.
    for (const QString &id : f.Column("select i_id from dsigns"))
        QVERIFY2(!oldCodeIds.contains(id), qPrintable(id));
    bool signWritten = false;
    bool editing = false;
    // cSign counts as written only when it is collected between an Edit and its Update, that is,
    // into the edited record.
    for (const RecordedCall &call : f.recorder->Calls()) {
        if (call.operation == "Edit" || call.operation == "Update")
            editing = call.operation == "Edit";
        signWritten = signWritten || (editing && call.operation == "Collect" && call.statement == "cSign");
    }
    QCOMPARE(signWritten, !inUse);
    // The second call finds the record by i_id, with the id text " 12" bound as the integer 12.
    QCOMPARE(f.recorder->Calls().value(1).statement, QStringLiteral("i_id=?"));
    QCOMPARE(f.recorder->Calls().value(1).params, QVariantList{12});
}

void TestCategoryStore::saveExistingRow_recordGone_data()
{
    QTest::addColumn<Engine>("engine");
    QTest::addColumn<QString>("id");
    QTest::addColumn<bool>("deleteFirst");

    for (Engine e : TestEngines()) {
        // Three ways the record can be missing: deleted after the sets were opened, an id that was
        // never stored, and an empty id cell.
        EngineRow(e, "gone: deleted by another user") << e << " 12" << true;
        EngineRow(e, "gone: id never stored") << e << " 99" << false;
        EngineRow(e, "gone: id cell unreadable") << e << "" << false;
    }
}

void TestCategoryStore::saveExistingRow_recordGone()
{
    QFETCH(Engine, engine);
    QFETCH(QString, id);
    QFETCH(bool, deleteFirst);
    VCAT_REQUIRE_ENGINE(engine);
    StorageFixture f(engine);
    f.AddCategory(12, "收", "收款凭证", 1, 1);
    f.AddCodes("收", {"1001"});
    CategoryStore::OpenCategorySets();
    if (deleteFirst)
        f.db->Execute("delete from dsign where i_id=12");
    const QStringList before = f.Snapshot();
    f.recorder->Clear();

    const auto result = CategoryStore::SaveCategoryRow({1, id, "收", "现收", "凭证必有", "1002", false, false});

    QVERIFY(!result.ok);
    // A failed save reports no codes.
    QVERIFY(result.codes.isEmpty());
    QCOMPARE(f.messages->shown.size(), 1);
    QCOMPARE(f.messages->shown.at(0).text, QStringLiteral("此凭证类别已经被其他用户删除！"));
    QCOMPARE(f.messages->shown.at(0).title, QStringLiteral("提示信息"));
    QCOMPARE(f.messages->shown.at(0).style, MsgStyle::Information);
    // Nothing changed, the transaction was rolled back and never committed, and no statement was
    // recorded.
    QCOMPARE(f.Snapshot(), before);
    QVERIFY(f.recorder->Operations().contains("Rollback"));
    QVERIFY(!f.recorder->Operations().contains("CommitTrans"));
    QVERIFY(f.recorder->Statements().isEmpty());
}

void TestCategoryStore::saveCategoryRow_failureAtEachStep_data()
{
    QTest::addColumn<Engine>("engine");
    QTest::addColumn<bool>("isNew");

    for (Engine e : TestEngines()) {
        EngineRow(e, "failure: new row with codes") << e << true;
        EngineRow(e, "failure: existing row under a new sign") << e << false;
    }
}

void TestCategoryStore::saveCategoryRow_failureAtEachStep()
{
    QFETCH(Engine, engine);
    QFETCH(bool, isNew);
    VCAT_REQUIRE_ENGINE(engine);
    StorageFixture f(engine);
    // An id far above what the rolled-back inserts draw from PostgreSQL's sequence meanwhile.
    f.AddCategory(912, "收", "收款凭证", 1, 1);
    f.AddCodes("收", {"1001"});
    // 付 carries a leftover code with no category, which decides what the final save leaves under
    // 付.
    f.AddCodes("付", {"2001"});
    const CategoryStore::SaveRowInput input = isNew
        ? NewRow(2, "付", "付款凭证", "凭证必有", "1001,1002")
        : CategoryStore::SaveRowInput{2, " 912", "付", "付款凭证", "凭证必有", "1001,1002", false, false};
    const QStringList before = f.Snapshot();
    auto injector = std::make_shared<Injector>();
    InstallInjector(f, injector);

    // Count the calls of a save that goes through, then undo it.
    CategoryStore::OpenCategorySets();
    injector->calls = 0;
    // The dry run sits inside a transaction opened on the database directly, so the rollback after
    // it restores the seeded data and each step below starts from the same state.
    f.db->BeginTrans();
    QVERIFY(CategoryStore::SaveCategoryRow(input).ok);
    const int steps = injector->calls;
    f.db->Rollback();
    QCOMPARE(f.Snapshot(), before);
    // The save must make more than eight calls, so the loop below has that many points to fail it
    // at.
    QVERIFY(steps > 8);

    // Step n fails the save's n-th call; every step must end with one message titled 提示 and an
    // unchanged snapshot.
    for (int step = 1; step <= steps; ++step) {
        const QByteArray where = "step " + QByteArray::number(step);
        // The sets are reopened each time, since a failure may leave them closed.
        CategoryStore::OpenCategorySets();
        f.messages->shown.clear();
        injector->calls = 0;
        injector->failAt = step;

        const auto result = CategoryStore::SaveCategoryRow(input);

        QVERIFY2(!result.ok, where);
        QCOMPARE(f.messages->shown.size(), 1);
        QVERIFY2(f.messages->shown.at(0).text.startsWith("3000 injected at "), where + ": " + f.messages->shown.at(0).text.toUtf8());
        QCOMPARE(f.messages->shown.at(0).title, QStringLiteral("提示"));
        QCOMPARE(f.messages->shown.at(0).style, MsgStyle::Information);
        QVERIFY2(f.Snapshot() == before, where);
    }
    // The connection is still good for the next save.
    injector->failAt = 0;
    CategoryStore::OpenCategorySets();
    QVERIFY(CategoryStore::SaveCategoryRow(input).ok);
    // A new category adds to what dsigns already held under its sign.
    const QStringList written{"1001", "1002"};
    // For a new row, 2001 stays and 1001 and 1002 follow it; for the existing row renamed to 付,
    // the list replaces 2001 entirely.
    QCOMPARE(f.Codes("付"), isNew ? QStringList{"2001"} + written : written);
}

void TestCategoryStore::deleteCategorySign_data()
{
    QTest::addColumn<Engine>("engine");
    QTest::addColumn<bool>("carried"); // a voucher carries the category
    QTest::addColumn<int>("number");

    for (Engine e : TestEngines()) {
        EngineRow(e, "delete: free category goes with its codes") << e << false << 0;
        // A result of 0 means success; a voucher using the category gives RelatedRecords.
        EngineRow(e, "delete: refused by vouchers keeps both") << e << true << DataErrorNumber::RelatedRecords;
    }
}

void TestCategoryStore::deleteCategorySign()
{
    QFETCH(Engine, engine);
    QFETCH(bool, carried);
    QFETCH(int, number);
    VCAT_REQUIRE_ENGINE(engine);
    StorageFixture f(engine);
    // As a LIKE pattern, the sign a% would also match ab; only a% and its code may go.
    f.AddCategory(12, "a%", "A", 1, 1);
    f.AddCodes("a%", {"1001"});
    f.AddCategory(13, "ab", "B", 1, 2);
    f.AddCodes("ab", {"1002"});
    if (carried)
        f.AddVoucher("a%", 1);
    CategoryStore::OpenCategorySets();
    const QStringList before = f.Snapshot();
    f.recorder->Clear();

    QCOMPARE(CategoryStore::DeleteCategorySign("a%"), number);

    // A refused delete changes nothing and rolls back.
    if (carried) {
        QCOMPARE(f.Snapshot(), before);
        QVERIFY(f.recorder->Operations().contains("Rollback"));
        return;
    }
    QCOMPARE(f.Categories(), QStringList{"ab|2|B|1"});
    QCOMPARE(f.Codes("a%"), QStringList{});
    QCOMPARE(f.Codes("ab"), QStringList{"1002"});
    QVERIFY(!f.db->InTransaction());
    // rsDsign was opened afresh: the next read sees the delete.
    QCOMPARE(CategoryStore::ReadCategoryRows().size(), 1);
}

void TestCategoryStore::saveOrder()
{
    QFETCH(Engine, engine);
    VCAT_REQUIRE_ENGINE(engine);
    StorageFixture f(engine);
    f.AddCategory(12, "记", "记账凭证", 0, 3);
    f.AddCategory(13, "收", "收款凭证", 0, 1);
    f.AddCategory(14, "付", "付款凭证", 0, 2);
    // Vouchers start at seq 0, so every one of them has to be renumbered.
    f.AddVoucher("记", 1);
    f.AddVoucher("收", 2);
    f.AddVoucher("付", 3);
    f.AddVoucher("付", 4);

    // An empty order runs nothing at all, not even a read.
    CategoryStore::SaveOrder({});
    QVERIFY(f.recorder->Calls().isEmpty());

    // 收 keeps its place, 记 and 付 move.
    CategoryStore::SaveOrder({"收", "记", "付"});

    QStringList statements;
    int historyEntries = 0;
    for (const RecordedCall &call : f.recorder->Calls()) {
        // The history's own statements are its tests' business; here only that each moved
        // category got its entry.
        if (call.statement.contains(QLatin1String("dsign_history"))) {
            // The first change of this ledger also starts its history: that entry is no move.
            historyEntries += call.statement.startsWith(QLatin1String("insert")) && call.params.value(3) == QStringLiteral("排序");
            continue;
        }
        if (call.operation == QLatin1String("Execute")) {
            QStringList values;
            for (const QVariant &v : call.params)
                values.append(v.toString());
            statements.append(call.statement + " " + values.join(' '));
        }
    }
    // The stored shape with one further condition: rows already right are not rewritten. A
    // category that keeps its place has its lines checked one index range a statement: below,
    // above and without the position; the lines of the moving ones are renumbered together.
    const QString dsign = QStringLiteral("update dsign set isignseq=? where csign=? and (isignseq<? or isignseq>? or isignseq is null) ");
    const QString vouchers = QStringLiteral("update GL_accvouch set isignseq=? where csign=? and ");
    const QString byPosition = QStringLiteral("case csign when ? then cast(? as integer) when ? then cast(? as integer) end");
    // 收 stays at 1, so its dsign row is rewritten only if it is not already 1, and its vouchers
    // are checked by three statements: seq below 1, above 1 and null. 记 (3 to 2) and 付 (2 to 3)
    // share one CASE update that skips lines already right.
    const QStringList expected{
        dsign + "1 收 1 1", vouchers + "isignseq<? 1 收 1", vouchers + "isignseq>? 1 收 1",
        vouchers + "isignseq is null 1 收", dsign + "2 记 2 2", dsign + "3 付 3 3",
        "update GL_accvouch set isignseq=" + byPosition + " where csign in (?,?) and (isignseq is null or isignseq<>"
            + byPosition + ") 记 2 付 3 记 付 记 2 付 3"};
    QCOMPARE(statements, expected);
    // 记 and 付 moved and get one entry each; 收 stayed and gets none.
    QCOMPARE(historyEntries, 2);
    QCOMPARE(f.Categories(), (QStringList{"记|2|记账凭证|0", "收|1|收款凭证|0", "付|3|付款凭证|0"}));
    // All vouchers started at 0 and end at their category's new position.
    QCOMPARE(f.Column("select csign || isignseq from GL_accvouch order by i_id"),
             (QStringList{"记2", "收1", "付3", "付3"}));
}

void TestCategoryStore::saveOrder_failureRollsBackEverything()
{
    QFETCH(Engine, engine);
    VCAT_REQUIRE_ENGINE(engine);
    StorageFixture f(engine);
    f.AddCategory(12, "记", "记账凭证", 0, 3);
    f.AddCategory(13, "收", "收款凭证", 0, 1);
    f.AddVoucher("记", 1);
    f.AddVoucher("收", 2);
    const QStringList before = f.Snapshot();
    auto injector = std::make_shared<Injector>();
    // BeginTrans, the read of the stored positions, the first category's four statements, the
    // second's dsign statement, then its lines: the last statement of all.
    injector->failAt = 8;
    InstallInjector(f, injector);

    // Unlike row saves, SaveOrder lets the DataError out, after rolling back.
    QVERIFY_THROWS_EXCEPTION(DataError, CategoryStore::SaveOrder({"收", "记"}));

    QCOMPARE(f.Snapshot(), before);
    QCOMPARE(f.recorder->Operations().last(), QStringLiteral("Rollback"));
}

void TestCategoryStore::hostileValues_roundTrip_data()
{
    QTest::addColumn<Engine>("engine");
    QTest::addColumn<QString>("sign");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("codes");

    // Each value must be stored and read back exactly: quotes, SQL text, wildcards, backslashes,
    // characters outside the BMP, and ideographic spaces inside names and codes.
    for (Engine e : TestEngines()) {
        EngineRow(e, "hostile: single quotes") << e << "'" << "O'Brien's '' x" << "1'1,''";
        EngineRow(e, "hostile: SQL fragments") << e << ";" << "x'); drop table dsign; --" << "1001;--,' or '1'='1";
        EngineRow(e, "hostile: backslash and wildcards") << e << "\\" << "100%_\\n\\'" << "%,_,\\,a%b";
        EngineRow(e, "hostile: emoji") << e << "😀" << "表情😀🀄" << "😀1,🀄";
        EngineRow(e, "hostile: ideographic blanks inside") << e << "记" << "现\u3000金\u3000收款" << "10\u300001";
        EngineRow(e, "hostile: fourteen Chinese characters") << e << "银" << "银行存款收款凭证现金付款转账" << "1002";
        EngineRow(e, "hostile: double quote and hash in codes") << e << "%" << "_" << "\"1\",#2";
    }
}

void TestCategoryStore::hostileValues_roundTrip()
{
    QFETCH(Engine, engine);
    QFETCH(QString, sign);
    QFETCH(QString, name);
    QFETCH(QString, codes);
    VCAT_REQUIRE_ENGINE(engine);
    StorageFixture f(engine);
    // The decoy row must read back unchanged after each hostile value is saved and deleted.
    f.AddCategory(12, "X", "decoy", 4, 1);
    f.AddCodes("X", {"decoy"});
    const QString decoy = QStringLiteral(" 12\tX\tdecoy\t凭证必有\tdecoy");
    CategoryStore::OpenCategorySets();

    const auto saved = CategoryStore::SaveCategoryRow(NewRow(2, sign, name, "凭证必有", codes));
    QVERIFY(saved.ok);
    // Saving again with the returned id takes the update path, so both insert and update see the
    // same values.
    QVERIFY(CategoryStore::SaveCategoryRow({2, saved.newId, sign, name, "凭证必有", codes, false, false}).ok);
    CategoryStore::OpenCategorySets();
    const QList<CategoryRow> rows = CategoryStore::ReadCategoryRows();

    QCOMPARE(rows.size(), 2);
    QCOMPARE(rows.at(0).RowText(), decoy);
    // The id reads back as the stored id with a leading blank.
    QCOMPARE(rows.at(1).id, ' ' + saved.newId);
    QCOMPARE(rows.at(1).sign.toUtf8(), sign.toUtf8());
    QCOMPARE(rows.at(1).name.toUtf8(), name.toUtf8());
    // The stored codes are what SplitCodes makes of the input, joined with commas.
    QCOMPARE(rows.at(1).codes.toUtf8(), SplitCodes(codes).join(',').toUtf8());
    QCOMPARE(CategoryStore::GetLimitCodes(sign), rows.at(1).codes);

    // Deleting by the hostile sign removes only its own category and codes.
    QCOMPARE(CategoryStore::DeleteCategorySign(sign), 0);
    const QList<CategoryRow> left = CategoryStore::ReadCategoryRows();
    QCOMPARE(left.size(), 1);
    QCOMPARE(left.at(0).RowText(), decoy);
    QCOMPARE(f.Codes(sign), QStringList{});
}

void TestCategoryStore::isCategoryUsed_asksTheLedger()
{
    test::RulesFixture f;
    // The store passes the question to the ledger service and returns its text unchanged, and
    // empty text for a sign the ledger has no entry for.
    f.ledger->usage.insert("记", "凭证已使用此类别，");

    QCOMPARE(CategoryStore::IsCategoryUsed("记"), QStringLiteral("凭证已使用此类别，"));
    QCOMPARE(CategoryStore::IsCategoryUsed("收"), QString());
    // Each call asks the ledger once, in call order.
    QCOMPARE(f.ledger->usageAsked, (QStringList{"记", "收"}));
}

// Another operator renamed category 12 from 收 to 现 after this grid was loaded and gave 收 to a
// new category 13. Saving row 12 under 转 must clear the codes of the sign 12 really had (现),
// not those of the sign the grid read at load (收, now category 13's).
void TestCategoryStore::saveRenamedRow_oldSignAsStored()
{
    QFETCH(Engine, engine);
    VCAT_REQUIRE_ENGINE(engine);
    StorageFixture f(engine);
    f.AddCategory(12, "收", "收款凭证", 1, 1);
    f.AddCodes("收", {"1001"});
    CategoryStore::OpenCategorySets();
    // Changed behind the opened sets, as the other operator would.
    f.db->Execute("update dsign set csign='现' where i_id=12");
    f.db->Execute("update dsigns set csign='现' where csign='收'");
    f.AddCategory(13, "收", "收入凭证", 1, 2);
    f.AddCodes("收", {"6001"});

    // Row 1 carries id 12 as it was read at load, with the new sign 转.
    QVERIFY(CategoryStore::SaveCategoryRow({1, " 12", "转", "现收", "借方必有", "1002", false, false}).ok);

    QVERIFY(f.messages->shown.isEmpty());
    QCOMPARE(f.Codes("收"), QStringList{"6001"});
    QCOMPARE(f.Codes("现"), QStringList{});
    QCOMPARE(f.Codes("转"), QStringList{"1002"});
    // Row 1 gives seq 1, and the type 借方必有 is stored as 1.
    QCOMPARE(f.Categories(), (QStringList{"转|1|现收|1", "收|2|收入凭证|1"}));
}

// Once the delete is committed it is done, whatever the reopening of rsDsign does after it;
// no stale set stays behind for the next read.
void TestCategoryStore::deleteCategorySign_committedDeleteStaysDone()
{
    QFETCH(Engine, engine);
    VCAT_REQUIRE_ENGINE(engine);
    StorageFixture f(engine);
    f.AddCategory(12, "收", "收款凭证", 0, 1);
    f.AddCategory(13, "付", "付款凭证", 0, 2);
    CategoryStore::OpenCategorySets();
    bool committed = false;
    bool failed = false;
    // Lets every call through up to the commit, then fails the first open after it, the reopening
    // of rsDsign, just once.
    f.recorder->hook = [&](const RecordedCall &call) {
        committed = committed || call.operation == QLatin1String("CommitTrans");
        if (committed && !failed && call.operation == QLatin1String("OpenRecordset")) {
            failed = true;
            throw DataError(DataErrorNumber::ConnectionLost, QStringLiteral("reopen refused"));
        }
    };

    QCOMPARE(CategoryStore::DeleteCategorySign("收"), 0);

    // The reopen did fail, yet the delete still reports 0 and stays committed.
    QVERIFY(failed);
    QCOMPARE(f.Categories(), QStringList{"付|2|付款凭证|0"});
    // The next read sees only 付, so no set from before the delete was reused.
    const QList<CategoryRow> rows = CategoryStore::ReadCategoryRows();
    QCOMPARE(rows.size(), 1);
    QCOMPARE(rows.at(0).sign, QStringLiteral("付"));
}

// A save with the category sets let go (a failed reopen, a failed load) opens what it needs
// instead of working on a missing set.
void TestCategoryStore::saveCategoryRow_setsNotOpen()
{
    QFETCH(Engine, engine);
    VCAT_REQUIRE_ENGINE(engine);
    StorageFixture f(engine);
    f.AddCategory(12, "记", "记账凭证", 0, 1);
    // Both sets are let go before each save, as a failed reopen or load would leave them.
    basVcat::rsDsign().reset();
    basVcat::rsDsigns().reset();

    const auto added = CategoryStore::SaveCategoryRow(NewRow(2, "收", "收款凭证", "借方必有", "1001"));
    QVERIFY(added.ok);
    basVcat::rsDsign().reset();
    basVcat::rsDsigns().reset();
    QVERIFY(CategoryStore::SaveCategoryRow({1, " 12", "记", "记账", "贷方必有", "1002", false, false}).ok);

    QVERIFY(f.messages->shown.isEmpty());
    QStringList categories = f.Categories(); // by id: the engines number new rows differently
    categories.sort();
    // 收 takes seq 2 from its row and 借方必有 as 1; 记 is renamed and takes 贷方必有 as 2.
    QCOMPARE(categories, (QStringList{"收|2|收款凭证|1", "记|1|记账|2"}));
    QCOMPARE(f.Codes("收"), QStringList{"1001"});
    QCOMPARE(f.Codes("记"), QStringList{"1002"});
}

// There are no widgets here, so the test runs without a GUI application.
QTEST_GUILESS_MAIN(TestCategoryStore)
#include "tst_category_store.moc"
