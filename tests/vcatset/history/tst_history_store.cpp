#include "CategoryStore.h"
#include "ChainCheck.h"
#include "DataError.h"
#include "HistoryText.h"
#include "HistoryTable.h"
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

CategoryStore::SaveRowInput Row(qint32 row, const QString &id, const QString &sign, const QString &name,
                                const QString &type, const QString &codes)
{
    return {row, id, sign, name, type, codes, id.isEmpty(), false};
}

// 记 (unrestricted), 收 (借方必有 1002) and an untyped 付 at position 5, as a preset leaves it.
void Seed(StorageFixture &f)
{
    f.AddCategory(12, "记", "记账凭证", 0, 1);
    f.AddCategory(13, "收", "收款凭证", 1, 2);
    f.AddCodes("收", {"1002"});
    f.AddCategory(14, "付", QVariant(), QVariant(), 5);
}

QList<history::HistoryEntry> Entries(StorageFixture &f)
{
    return history::ReadEntries(*f.db);
}

QStringList Tables(StorageFixture &f)
{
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
    void olderLedger_getsOnlyTheTable_data() { test::EngineRows(); }
    void olderLedger_getsOnlyTheTable();
};

void TestHistoryStore::eachChange_leavesItsEntries_data()
{
    test::AddEngineColumn();
    QTest::addColumn<Change>("change");
    QTest::addColumn<QStringList>("entries");
    test::ForEachEngine([](Engine e, const QByteArray &name) {
        auto row = [&](const char *rule) -> QTestData & { return QTest::newRow(name + ": " + rule) << e; };
        row("新增: codes sorted, position as saved")
            << Change([](StorageFixture &) { CategoryStore::TrySaveCategoryRow(Row(4, {}, "转", "转账凭证", "借方必有", "1003, 1001")); })
            << QStringList{"新增|转|-|转,转账凭证,1,1001,1003,4"};
        row("修改: name, type and codes")
            << Change([](StorageFixture &) { CategoryStore::TrySaveCategoryRow(Row(2, " 13", "收", "收款", "凭证必有", "1001")); })
            << QStringList{"修改|收|收,收款凭证,1,1002,2|收,收款,4,1001,2"};
        row("修改: a new sign takes the codes with it")
            << Change([](StorageFixture &) { CategoryStore::TrySaveCategoryRow(Row(2, " 13", "银", "收款凭证", "借方必有", "1002")); })
            << QStringList{"修改|银|收,收款凭证,1,1002,2|银,收款凭证,1,1002,2"};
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
        row("排序: only the category that moves")
            << Change([](StorageFixture &) { CategoryStore::SaveOrder({"记", "收", "付"}); })
            << QStringList{"排序|付|付,,,,5|付,,,,3"};
        row("排序: each moved category once, in the new order")
            << Change([](StorageFixture &) { CategoryStore::SaveOrder({"付", "记", "收"}); })
            << QStringList{"排序|付|付,,,,5|付,,,,1", "排序|记|记,记账凭证,0,,1|记,记账凭证,0,,2",
                           "排序|收|收,收款凭证,1,1002,2|收,收款凭证,1,1002,3"};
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
    f.fakeLedger->operatorName = "李出纳";
    CategoryStore::OpenCategorySets();

    change(f);

    QVERIFY2(f.messages->shown.isEmpty(), qPrintable(f.messages->shown.value(0).text));
    const QList<history::HistoryEntry> stored = Entries(f);
    QCOMPARE(EntryTexts(stored), entries);
    const QRegularExpression time(QStringLiteral("^\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d$"));
    for (const history::HistoryEntry &e : stored) {
        QCOMPARE(e.operatorName, QStringLiteral("李出纳"));
        QVERIFY2(time.match(e.time).hasMatch(), qPrintable(e.time));
    }
    QCOMPARE(history::CheckChain(stored).kind, history::ChainFinding::Kind::Whole);
}

void TestHistoryStore::failedChange_leavesNoEntry_data()
{
    test::AddEngineColumn();
    QTest::addColumn<Change>("change");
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
        f.recorder->hook = [failing](const test::RecordedCall &call) {
            if (call.statement.startsWith(failing))
                throw DataError(DataErrorNumber::Other, QStringLiteral("injected"));
        };
    }

    change(f);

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
    CategoryStore::SaveOrder({"记", "付", "转"});

    const QList<history::HistoryEntry> stored = Entries(f);
    QCOMPARE(EntryTexts(stored), (QStringList{"新增|转|-|转,转账凭证,,,4", "删除|收|收,收款凭证,1,1002,2|-",
                                               "排序|付|付,,,,5|付,,,,2", "排序|转|转,转账凭证,,,4|转,转账凭证,,,3"}));
    for (qsizetype i = 0; i < stored.size(); ++i) {
        QCOMPARE(stored.at(i).seq, i + 1);
        QCOMPARE(stored.at(i).prevHash, i ? stored.at(i - 1).hash : QString());
        QCOMPARE(stored.at(i).hash, history::EntryHash(stored.at(i)));
    }
}

void TestHistoryStore::presetScheme_oneEntryPerCategory()
{
    QFETCH(Engine, engine);
    VCAT_REQUIRE_ENGINE(engine);
    StorageFixture f(engine);
    f.fakeLedger->operatorName = "demo";

    WritePresetCategories({{"收", 1, "收款凭证"}, {"付", 2, "付款凭证"}, {"转", 3, "转账凭证"}}, *f.fakeLedger);

    const QList<history::HistoryEntry> stored = Entries(f);
    QCOMPARE(EntryTexts(stored), (QStringList{"预置|收|-|收,收款凭证,,,1", "预置|付|-|付,付款凭证,,,2",
                                               "预置|转|-|转,转账凭证,,,3"}));
    QCOMPARE(history::CheckChain(stored).kind, history::ChainFinding::Kind::Whole);
}

// A ledger made before the history: its first change makes the table, and nothing else.
void TestHistoryStore::olderLedger_getsOnlyTheTable()
{
    QFETCH(Engine, engine);
    VCAT_REQUIRE_ENGINE(engine);
    StorageFixture f(engine);
    // The table as init makes it, to compare with the one the first change makes.
    const QSqlRecord byInit = f.db->Connection().record(history::kHistoryTable);
    QVERIFY(!byInit.isEmpty());
    f.db->Execute(QStringLiteral("DROP TABLE dsign_history"));
    Seed(f);
    const QStringList tablesBefore = Tables(f);
    QStringList categoriesBefore = f.Categories();
    categoriesBefore << "转|4|转账凭证|null";
    categoriesBefore.sort();
    QCOMPARE(EntryTexts(Entries(f)), QStringList{}); // no table: no history, and no failure
    CategoryStore::OpenCategorySets();

    QVERIFY(CategoryStore::TrySaveCategoryRow(Row(4, {}, "转", "转账凭证", "", "")).ok);

    QStringList expectedTables = tablesBefore + QStringList{QStringLiteral("dsign_history")};
    expectedTables.sort();
    QCOMPARE(Tables(f), expectedTables);
    QStringList categoriesAfter = f.Categories();
    categoriesAfter.sort(); // PostgreSQL numbers the new row below the seeded ids
    QCOMPARE(categoriesAfter, categoriesBefore);
    QCOMPARE(EntryTexts(Entries(f)), QStringList{"新增|转|-|转,转账凭证,,,4"});
    const QSqlRecord byComponent = f.db->Connection().record(history::kHistoryTable);
    QCOMPARE(byComponent.count(), byInit.count());
    for (int i = 0; i < byInit.count(); ++i) {
        QCOMPARE(byComponent.fieldName(i), byInit.fieldName(i));
        QCOMPARE(byComponent.field(i).metaType(), byInit.field(i).metaType());
    }
    if (engine == Engine::Sqlite) {
        QCOMPARE(f.Column("select sql from sqlite_master where name='dsign_history'"),
                 QStringList{history::HistoryTableDdl()});
    }
}

QTEST_GUILESS_MAIN(TestHistoryStore)
#include "tst_history_store.moc"
