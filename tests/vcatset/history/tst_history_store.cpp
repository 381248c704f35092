/*
 * Runs every CategoryStore change against each available engine and checks the dsign_history
 * entries it leaves: one entry per actual change, written in the change's transaction, chained
 * onto the previous entry, and none when the change fails. Seed stores three categories,
 * OpenCategorySets is called before the changes, and Entries reads the history without its start
 * entry. Tamper edits the tables directly to imitate an older version or a damaged history. The
 * tests then check that older tables and chains are taken over, and that a history missing its
 * table, start or mark refuses the next change and leaves the data as it was.
 */
#include "CategoryStore.h"
#include "ChainCheck.h"
#include "DataError.h"
#include "HistoryText.h"
#include "HistoryTable.h"
#include "LedgerHistory.h"
#include "PresetSchemes.h"
#include "PresetWriter.h"
#include "StorageFixture.h"

#include <QRegularExpression>
#include <QSqlField>
#include <QSqlRecord>
#include <QTest>

#include <functional>

using namespace vcat;
using vcat::data::Engine;
using vcat::test::EntryTexts;
using vcat::test::StorageFixture;

namespace {

using Change = std::function<void(StorageFixture &)>;

// What only the file's user or a superuser can do: past the checks PostgreSQL keeps.
void Tamper(StorageFixture &f, Engine engine, const QStringList &statements, const QVariantList &params = {})
{
    // In PostgreSQL, session_replication_role set to replica stops ordinary triggers from firing
    // for this session, so the statements get past the checks the history tables carry; the role
    // is set back afterwards.
    if (engine == Engine::Postgres)
        f.db->Execute(QStringLiteral("SET session_replication_role = replica"));
    for (const QString &statement : statements)
        f.db->Execute(statement, params);
    if (engine == Engine::Postgres)
        f.db->Execute(QStringLiteral("SET session_replication_role = DEFAULT"));
}

CategoryStore::SaveRowInput Row(qint32 row, const QString &id, const QString &sign, const QString &name,
                                const QString &type, const QString &codes)
{
    // The seventh value is true exactly when no id is given, and the eighth is always false here.
    return {row, id, sign, name, type, codes, id.isEmpty(), false};
}

// 记 (unrestricted), 收 (借方必有 1002) and an untyped 付 at position 5, as a preset leaves it.
void Seed(StorageFixture &f)
{
    // The arguments give ids 12, 13 and 14 at positions 1, 2 and 5, with 付 given a Null name and
    // type.
    f.AddCategory(12, "记", "记账凭证", 0, 1);
    f.AddCategory(13, "收", "收款凭证", 1, 2);
    f.AddCodes("收", {"1002"});
    f.AddCategory(14, "付", QVariant(), QVariant(), 5);
}

// The entries of the changes: the start entry that the first change wrote before them left out.
QList<history::HistoryEntry> Entries(StorageFixture &f)
{
    QList<history::HistoryEntry> entries = history::ReadEntries(*f.db);
    if (!entries.isEmpty() && entries.first().action == history::Action::Start)
        entries.removeFirst();
    return entries;
}

QStringList Tables(StorageFixture &f)
{
    // Names are lowercased and sorted so that the engines' results compare equal.
    QStringList tables = f.db->Connection().tables();
    for (QString &t : tables)
        t = t.toLower();
    tables.sort();
    return tables;
}

} // namespace

Q_DECLARE_METATYPE(Change)

// Every change the component makes to the categories leaves one chained entry in the ledger,
// written in the change's own transaction.
class TestHistoryStore : public QObject {
    Q_OBJECT

private slots:
    void eachChange_leavesItsEntries_data();
    void eachChange_leavesItsEntries();
    void failedChange_leavesNoEntry_data();
    void failedChange_leavesNoEntry();
    void entriesFollowOnAcrossChanges_data() { test::EngineRows(); }
    void entriesFollowOnAcrossChanges();
    void presetScheme_oneEntryPerCategory_data() { test::EngineRows(); }
    void presetScheme_oneEntryPerCategory();
    void olderLedger_getsOnlyTheHistory_data() { test::EngineRows(); }
    void olderLedger_getsOnlyTheHistory();
    void olderVersionsTable_keepsItsChain_data() { test::EngineRows(); }
    void olderVersionsTable_keepsItsChain();
    void lostHistory_refusesTheChange_data();
    void lostHistory_refusesTheChange();
};

void TestHistoryStore::eachChange_leavesItsEntries_data()
{
    test::AddEngineColumn();
    QTest::addColumn<Change>("change");
    QTest::addColumn<QStringList>("entries");
    test::ForEachEngine([](Engine e, const QByteArray &name) {
        auto row = [&](const char *rule) -> QTestData & { return QTest::newRow(name + ": " + rule) << e; };
        // The codes "1003, 1001" come out sorted as 1001,1003, "借方必有" is stored as type 1, and the
        // row number 4 becomes the position.
        row("新增: codes sorted, position as saved")
            << Change([](StorageFixture &) { CategoryStore::TrySaveCategoryRow(Row(4, {}, "转", "转账凭证", "借方必有", "1003, 1001")); })
            << QStringList{"新增|转|-|转,转账凭证,1,1001,1003,4"};
        // "凭证必有" is stored as type 4, and the entry shows the state before and after.
        row("修改: name, type and codes")
            << Change([](StorageFixture &) { CategoryStore::TrySaveCategoryRow(Row(2, " 13", "收", "收款", "凭证必有", "1001")); })
            << QStringList{"修改|收|收,收款凭证,1,1002,2|收,收款,4,1001,2"};
        row("修改: a new sign takes the codes with it")
            << Change([](StorageFixture &) { CategoryStore::TrySaveCategoryRow(Row(2, " 13", "银", "收款凭证", "借方必有", "1002")); })
            << QStringList{"修改|银|收,收款凭证,1,1002,2|银,收款凭证,1,1002,2"};
        // "无限制" gives type 0 where the type was Null, and the empty name stays empty.
        row("修改: a typed untyped row")
            << Change([](StorageFixture &) { CategoryStore::TrySaveCategoryRow(Row(5, " 14", "付", "", "无限制", "")); })
            << QStringList{"修改|付|付,,,,5|付,,0,,5"};
        row("修改: a row saved as it is stored leaves nothing")
            << Change([](StorageFixture &) { CategoryStore::TrySaveCategoryRow(Row(2, " 13", "收", "收款凭证", "借方必有", "1002")); })
            << QStringList{};
        row("删除: the category with its codes")
            << Change([](StorageFixture &) { CategoryStore::TryDeleteCategorySign("收"); })
            << QStringList{"删除|收|收,收款凭证,1,1002,2|-"};
        row("删除: a sign not stored leaves nothing")
            << Change([](StorageFixture &) { CategoryStore::TryDeleteCategorySign("转"); }) << QStringList{};
        // 记 and 收 already sit at 1 and 2; only 付 moves, from 5 to 3, so only it gets an entry.
        row("排序: only the category that moves")
            << Change([](StorageFixture &) { CategoryStore::SaveOrder({"记", "收", "付"}); })
            << QStringList{"排序|付|付,,,,5|付,,,,3"};
        row("排序: each moved category once, in the new order")
            << Change([](StorageFixture &) { CategoryStore::SaveOrder({"付", "记", "收"}); })
            << QStringList{"排序|付|付,,,,5|付,,,,1", "排序|记|记,记账凭证,0,,1|记,记账凭证,0,,2",
                           "排序|收|收,收款凭证,1,1002,2|收,收款凭证,1,1002,3"};
        // Ids 13, 12 and 14 give 收 1, 记 2 and 付 3, and the entries follow that order.
        row("排序: by ids, as the editor saves it")
            << Change([](StorageFixture &) { CategoryStore::TrySaveOrderOfIds({13, 12, 14}); })
            << QStringList{"排序|收|收,收款凭证,1,1002,2|收,收款凭证,1,1002,1", "排序|记|记,记账凭证,0,,1|记,记账凭证,0,,2",
                           "排序|付|付,,,,5|付,,,,3"};
    });
}

void TestHistoryStore::eachChange_leavesItsEntries()
{
    QFETCH(Engine, engine);
    QFETCH(Change, change);
    QFETCH(QStringList, entries);
    VCAT_REQUIRE_ENGINE(engine);
    StorageFixture f(engine);
    Seed(f);
    // Every entry must carry this operator name, as checked below.
    f.fakeLedger->operatorName = "李出纳";
    CategoryStore::OpenCategorySets();

    change(f);

    // No message box may appear, and the first box's text is printed if one does.
    QVERIFY2(f.messages->shown.isEmpty(), qPrintable(f.messages->shown.value(0).text));
    const QList<history::HistoryEntry> stored = Entries(f);
    QCOMPARE(EntryTexts(stored), entries);
    const QRegularExpression time(QStringLiteral("^\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d$"));
    for (const history::HistoryEntry &e : stored) {
        QCOMPARE(e.operatorName, QStringLiteral("李出纳"));
        QVERIFY2(time.match(e.time).hasMatch(), qPrintable(e.time));
    }
    // ReadEntries keeps the start entry here, so the check covers the link from the start to the
    // first change.
    QCOMPARE(history::CheckChain(history::ReadEntries(*f.db)).kind, history::ChainFinding::Kind::Whole);
}

void TestHistoryStore::failedChange_leavesNoEntry_data()
{
    test::AddEngineColumn();
    QTest::addColumn<Change>("change");
    // Text with which the hook recognises the failing statement by its prefix.
    QTest::addColumn<QString>("failing"); // the statement made to fail; empty: the change fails by itself
    test::ForEachEngine([](Engine e, const QByteArray &name) {
        auto row = [&](const char *rule) -> QTestData & { return QTest::newRow(name + ": " + rule) << e; };
        row("a sign already stored")
            << Change([](StorageFixture &) { QVERIFY(!CategoryStore::TrySaveCategoryRow(Row(4, {}, "记", "又一个", "", "")).ok); })
            << QString();
        row("a record deleted meanwhile")
            << Change([](StorageFixture &) { QVERIFY(!CategoryStore::TrySaveCategoryRow(Row(4, " 99", "转", "转账", "", "")).ok); })
            << QString();
        row("the entry itself fails: the save goes with it")
            << Change([](StorageFixture &) { QVERIFY(!CategoryStore::TrySaveCategoryRow(Row(4, {}, "转", "转账凭证", "", "")).ok); })
            << QStringLiteral("insert into dsign_history");
        row("the entry itself fails: the delete goes with it")
            << Change([](StorageFixture &) { QVERIFY(!CategoryStore::TryDeleteCategorySign("收").done); })
            << QStringLiteral("insert into dsign_history");
        row("the entry itself fails: the order goes with it")
            << Change([](StorageFixture &) { QVERIFY(!CategoryStore::TrySaveOrderOfIds({13, 12, 14}).done); })
            << QStringLiteral("insert into dsign_history");
    });
}

void TestHistoryStore::failedChange_leavesNoEntry()
{
    QFETCH(Engine, engine);
    QFETCH(Change, change);
    QFETCH(QString, failing);
    VCAT_REQUIRE_ENGINE(engine);
    StorageFixture f(engine);
    Seed(f);
    CategoryStore::OpenCategorySets();
    const QStringList before = f.Snapshot();
    if (!failing.isEmpty()) {
        // The recorder's hook sees each statement and throws on the matching one, so the failure
        // happens mid-transaction.
        f.recorder->hook = [failing](const test::RecordedCall &call) {
            if (call.statement.startsWith(failing))
                throw DataError(DataErrorNumber::Other, QStringLiteral("injected"));
        };
    }

    change(f);

    // Neither a history entry nor any change to the data may remain: the category write is undone
    // along with the entry.
    QCOMPARE(EntryTexts(Entries(f)), QStringList{});
    QCOMPARE(f.Snapshot(), before);
}

// A second transaction builds on the first one's last entry.
void TestHistoryStore::entriesFollowOnAcrossChanges()
{
    QFETCH(Engine, engine);
    VCAT_REQUIRE_ENGINE(engine);
    StorageFixture f(engine);
    Seed(f);
    CategoryStore::OpenCategorySets();

    QVERIFY(CategoryStore::TrySaveCategoryRow(Row(4, {}, "转", "转账凭证", "", "")).ok);
    QVERIFY(CategoryStore::TryDeleteCategorySign("收").done);
    // After 收 is deleted, 记 stays at 1, 付 moves from 5 to 2 and 转 from 4 to 3, so 记 gets no entry.
    CategoryStore::SaveOrder({"记", "付", "转"});

    const QList<history::HistoryEntry> stored = history::ReadEntries(*f.db);
    QCOMPARE(EntryTexts(stored), (QStringList{"起始||-|-", "新增|转|-|转,转账凭证,,,4", "删除|收|收,收款凭证,1,1002,2|-",
                                               "排序|付|付,,,,5|付,,,,2", "排序|转|转,转账凭证,,,4|转,转账凭证,,,3"}));
    // The start is seq 0, each entry links to the previous hash, and each stored hash matches its
    // fields.
    for (qsizetype i = 0; i < stored.size(); ++i) {
        QCOMPARE(stored.at(i).seq, i);
        QCOMPARE(stored.at(i).prevHash, i ? stored.at(i - 1).hash : QString());
        QCOMPARE(stored.at(i).hash, history::EntryHash(stored.at(i)));
    }
    // The mark table holds exactly one row, the start entry's hash.
    QCOMPARE(f.Column("select chash from dsign_history_start"), QStringList{stored.first().hash});
}

void TestHistoryStore::presetScheme_oneEntryPerCategory()
{
    QFETCH(Engine, engine);
    VCAT_REQUIRE_ENGINE(engine);
    StorageFixture f(engine);
    f.fakeLedger->operatorName = "demo";

    // Preset categories are written as untyped rows without codes, one 预置 entry each, after a
    // start entry.
    WritePresetCategories({{"收", 1, "收款凭证"}, {"付", 2, "付款凭证"}, {"转", 3, "转账凭证"}}, *f.fakeLedger);

    const QList<history::HistoryEntry> stored = Entries(f);
    QCOMPARE(EntryTexts(stored), (QStringList{"预置|收|-|收,收款凭证,,,1", "预置|付|-|付,付款凭证,,,2",
                                               "预置|转|-|转,转账凭证,,,3"}));
    QCOMPARE(history::CheckChain(history::ReadEntries(*f.db)).kind, history::ChainFinding::Kind::Whole);
}

// A ledger made before the history: its first change makes the history's two tables and
// starts the chain, and nothing else.
void TestHistoryStore::olderLedger_getsOnlyTheHistory()
{
    QFETCH(Engine, engine);
    VCAT_REQUIRE_ENGINE(engine);
    StorageFixture f(engine);
    Seed(f);
    const QStringList tablesBefore = Tables(f);
    QVERIFY(!tablesBefore.contains(QStringLiteral("dsign_history")));
    QStringList categoriesBefore = f.Categories();
    categoriesBefore << "转|4|转账凭证|null";
    categoriesBefore.sort();
    // With no history table yet, reading gives an empty list and no failure.
    QCOMPARE(EntryTexts(Entries(f)), QStringList{}); // no table: no history, and no failure
    CategoryStore::OpenCategorySets();
    f.fakeLedger->operatorName = "demo";

    QVERIFY(CategoryStore::TrySaveCategoryRow(Row(4, {}, "转", "转账凭证", "", "")).ok);

    // The first change adds exactly the two history tables and no other table.
    QStringList expectedTables = tablesBefore + QStringList{QStringLiteral("dsign_history"), QStringLiteral("dsign_history_start")};
    expectedTables.sort();
    QCOMPARE(Tables(f), expectedTables);
    QStringList categoriesAfter = f.Categories();
    categoriesAfter.sort(); // PostgreSQL numbers the new row below the seeded ids
    QCOMPARE(categoriesAfter, categoriesBefore);
    const QList<history::HistoryEntry> all = history::ReadEntries(*f.db);
    QCOMPARE(EntryTexts(all), (QStringList{"起始||-|-", "新增|转|-|转,转账凭证,,,4"}));
    QCOMPARE(all.first().operatorName, QStringLiteral("demo"));
    QCOMPARE(f.Column("select chash from dsign_history_start"), QStringList{all.first().hash});
    // The same tables as a new ledger starts with.
    auto byInit = test::NewTestDatabase(engine);
    // A ledger made by the schema code with its history started gives the reference layout for
    // both tables.
    ledger::CreateLedgerSchema(*byInit);
    ledger::StartLedgerHistory(*byInit);
    const history::HistoryPlace initPlace = history::FindHistoryPlace(*byInit);
    const QStringList names{QStringLiteral("dsign_history"), QStringLiteral("dsign_history_start")};
    const QStringList byInitNames{initPlace.Table(), initPlace.StartMark()};
    // Field names and their types must match in the same order, table by table.
    for (qsizetype t = 0; t < names.size(); ++t) {
        const QSqlRecord expected = byInit->Connection().record(byInitNames.at(t));
        const QSqlRecord made = f.db->Connection().record(names.at(t));
        QVERIFY(!expected.isEmpty());
        QCOMPARE(made.count(), expected.count());
        for (int i = 0; i < expected.count(); ++i) {
            QCOMPARE(made.fieldName(i), expected.fieldName(i));
            QCOMPARE(made.field(i).metaType(), expected.field(i).metaType());
        }
    }
    // On SQLite the stored CREATE statement must equal the text HistoryTableDdl gives.
    if (engine == Engine::Sqlite) {
        QCOMPARE(f.Column("select sql from sqlite_master where name='dsign_history'"),
                 QStringList{history::HistoryTableDdl()});
    }
}

// The table an older version made, with the chain it wrote: the next change marks that chain's
// first entry as the start and builds on its last one; an empty one gets the start entry.
void TestHistoryStore::olderVersionsTable_keepsItsChain()
{
    QFETCH(Engine, engine);
    VCAT_REQUIRE_ENGINE(engine);
    StorageFixture f(engine);
    Seed(f);
    CategoryStore::OpenCategorySets();
    QVERIFY(CategoryStore::TryDeleteCategorySign("收").done);
    // What the older version left: the same entry without a start before it.
    Tamper(f, engine, {QStringLiteral("drop table dsign_history_start"), QStringLiteral("delete from dsign_history where i_seq=0")});
    // The remaining entry is given an empty previous hash and a hash to match, as a first entry
    // without a start.
    history::HistoryEntry old = history::ReadEntries(*f.db).first();
    old.prevHash.clear();
    old.hash = history::EntryHash(old);
    Tamper(f, engine, {QStringLiteral("update dsign_history set cprevhash='', chash=?")}, {old.hash});

    // The next change must take the existing first entry as the start, mark its hash and link onto
    // it, with no new 起始 entry.
    QVERIFY(CategoryStore::TrySaveCategoryRow(Row(4, {}, "转", "转账凭证", "", "")).ok);

    const QList<history::HistoryEntry> stored = history::ReadEntries(*f.db);
    QCOMPARE(EntryTexts(stored), (QStringList{"删除|收|收,收款凭证,1,1002,2|-", "新增|转|-|转,转账凭证,,,4"}));
    QCOMPARE(stored.at(1).prevHash, old.hash);
    QCOMPARE(f.Column("select chash from dsign_history_start"), QStringList{old.hash});
    QCOMPARE(history::CheckChain(history::ReadEntries(*f.db)).kind, history::ChainFinding::Kind::Whole);

    // Emptied by the older version's user: no mark yet, so the chain starts again.
    Tamper(f, engine, {QStringLiteral("drop table dsign_history_start"), QStringLiteral("delete from dsign_history")});
    QVERIFY(CategoryStore::TryDeleteCategorySign("转").done);
    QCOMPARE(EntryTexts(history::ReadEntries(*f.db)), (QStringList{"起始||-|-", "删除|转|转,转账凭证,,,4|-"}));
}

void TestHistoryStore::lostHistory_refusesTheChange_data()
{
    test::AddEngineColumn();
    QTest::addColumn<QStringList>("tamper");
    test::ForEachEngine([](Engine e, const QByteArray &name) {
        auto row = [&](const char *what) -> QTestData & { return QTest::newRow(name + ": " + what) << e; };
        row("the table dropped") << QStringList{"drop table dsign_history"};
        row("every entry deleted") << QStringList{"delete from dsign_history"};
        row("the start entry deleted") << QStringList{"delete from dsign_history where i_seq=0"};
        row("the mark's row deleted") << QStringList{"delete from dsign_history_start"};
        row("the mark dropped") << QStringList{"drop table dsign_history_start"};
        // The unique index dsign_history_start_one is dropped first so that a second mark row can
        // be inserted.
        row("a second mark")
            << QStringList{"drop index dsign_history_start_one",
                           "insert into dsign_history_start (chash) values ('" + QString(64, QLatin1Char('a')) + "')"};
        // SQLite keeps nothing else that shows a history was there; PostgreSQL its checks.
        if (e == Engine::Postgres)
            row("both tables dropped, their checks left")
                << QStringList{"drop table dsign_history", "drop table dsign_history_start"};
        // A head that does not hold what its hash says: the next entry would build on it.
        row("the last entry's text changed") << QStringList{"update dsign_history set coperator='x' where i_seq=1"};
        // The junk row copies seq 1's time and operator and links to seq 1's hash, but its own
        // hash does not match its fields.
        row("an entry of junk appended")
            << QStringList{"insert into dsign_history (i_seq, ctime, coperator, caction, csign, cprevhash, chash) "
                           "select 2, ctime, coperator, '删除', '记', chash, 'junk' from dsign_history where i_seq=1"};
    });
}

// A history that lost its table, its start or its mark takes no change: a new chain over the
// lost one would pass for whole.
void TestHistoryStore::lostHistory_refusesTheChange()
{
    QFETCH(Engine, engine);
    QFETCH(QStringList, tamper);
    VCAT_REQUIRE_ENGINE(engine);
    StorageFixture f(engine);
    Seed(f);
    CategoryStore::OpenCategorySets();
    // The delete leaves a start entry (seq 0) and one change (seq 1), which the tamper rows rely
    // on.
    QVERIFY(CategoryStore::TryDeleteCategorySign("付").done);
    Tamper(f, engine, tamper);
    const QStringList tables = Tables(f);
    const QStringList before = f.Snapshot();

    const CategoryStore::SaveRowResult saved = CategoryStore::TrySaveCategoryRow(Row(4, {}, "转", "转账凭证", "", ""));

    // The save is refused with a text about an incomplete history, and neither the data nor the
    // set of tables changes: no table or start is made again over the lost one.
    QVERIFY(!saved.ok);
    QVERIFY2(saved.refusal.text.contains(QStringLiteral("变更记录不完整")), qPrintable(saved.refusal.text));
    QCOMPARE(f.Snapshot(), before);
    QCOMPARE(Tables(f), tables);
}

QTEST_GUILESS_MAIN(TestHistoryStore)
#include "tst_history_store.moc"
