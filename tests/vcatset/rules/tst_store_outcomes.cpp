/*
 * Runs each CategoryStore save, delete and reorder call on every engine and checks the
 * StoreOutcome it returns: done flag, error number, text, title and style. For every case,
 * outcome() builds two categories and one voucher carrying 收, runs the call chosen by Work and may
 * first set the recorder hook to throw a Locked DataError. It then checks that the store showed no
 * message itself and compares the rows left in dsign. Last, it clears the hook and reopens the
 * store to prove it still reads those rows. A separate slot checks that ShowOutcome shows a
 * refusal unchanged and shows nothing for a success.
 */
#include "CategoryStore.h"
#include "DataError.h"
#include "StorageFixture.h"

#include <QTest>

using namespace vcat;
using vcat::data::Engine;
using vcat::test::EngineName;
using vcat::test::RecordedCall;
using vcat::test::StorageFixture;
using vcat::test::TestEngines;

namespace {

// What the store is asked to do in a case.
enum class Work { SaveNew, SaveDuplicate, SaveGone, SaveFailsAtCommit, DeleteFree, DeleteCarried,
                  DeleteFails, OrderDone, OrderFails };

} // namespace

// Registering Work lets QTest::addColumn<Work> and QFETCH carry it as column data.
Q_DECLARE_METATYPE(Work)

// The editor's storage work without a window, on every engine: each outcome carries the
// message a window shows for it, and the store itself shows none.
class TestStoreOutcomes : public QObject {
    Q_OBJECT

private slots:
    void outcome_data();
    void outcome();
    void showOutcome_showsARefusalAsItIs();
};

void TestStoreOutcomes::outcome_data()
{
    QTest::addColumn<Engine>("engine");
    QTest::addColumn<Work>("work");
    QTest::addColumn<bool>("done");
    QTest::addColumn<int>("number");
    QTest::addColumn<QString>("text");   // the whole text, or its start followed by "…"
    QTest::addColumn<QString>("title");
    // The rows left in dsign, in the form f.Categories() gives, compared as a set.
    QTest::addColumn<QStringList>("stored");

    // The two starting categories; each failing case that expects this shows the failed work left
    // dsign as it was.
    const QStringList untouched{"收|1|收款凭证|1", "付|2|付款凭证|0"};
    const QString gone = QStringLiteral("此凭证类别已经被其他用户删除！");
    for (Engine e : TestEngines()) {
        // Prefixing the engine name keeps the row names unique across the engine loop.
        const auto row = [e](const char *name) -> QTestData & {
            return QTest::newRow(qPrintable(EngineName(e) + QStringLiteral(": ") + QString::fromUtf8(name)));
        };
        row("save: a new row is done") << e << Work::SaveNew << true << 0 << QString() << QString()
            << QStringList{"收|1|收款凭证|1", "付|2|付款凭证|0", "转|3|转账凭证|4"};
        row("save: a duplicate sign is refused with number and description")
            << e << Work::SaveDuplicate << false << int(DataErrorNumber::DuplicateKey) << "3022 …" << "提示" << untouched;
        // Only 收 remains because the case deletes 付 itself before saving, and the refused save
        // does not recreate it.
        row("save: a record deleted meanwhile") << e << Work::SaveGone << false << 0 << gone << "提示信息"
            << QStringList{"收|1|收款凭证|1"};
        row("save: a failed commit stores nothing")
            << e << Work::SaveFailsAtCommit << false << int(DataErrorNumber::Locked) << "3260 …" << "提示" << untouched;
        row("delete: a free category is done") << e << Work::DeleteFree << true << 0 << QString() << QString()
            << QStringList{"收|1|收款凭证|1"};
        // 收 is carried by the voucher added in outcome(), so the delete gets RelatedRecords and a
        // fixed text with no number in it.
        row("delete: 3200 when vouchers carry it")
            << e << Work::DeleteCarried << false << int(DataErrorNumber::RelatedRecords)
            << "凭证类别已被其他系统使用，不能删除！" << "提示信息" << untouched;
        row("delete: any other number says number and description")
            << e << Work::DeleteFails << false << int(DataErrorNumber::Locked) << "3260 …" << "提示信息" << untouched;
        // Saving ids 13 then 12 gives 付 position 1 and 收 position 2.
        row("order: done") << e << Work::OrderDone << true << 0 << QString() << QString()
            << QStringList{"收|2|收款凭证|1", "付|1|付款凭证|0"};
        row("order: a failure writes nothing")
            << e << Work::OrderFails << false << int(DataErrorNumber::Locked) << "3260 …" << "提示" << untouched;
    }
}

void TestStoreOutcomes::outcome()
{
    QFETCH(Engine, engine);
    QFETCH(Work, work);
    QFETCH(bool, done);
    QFETCH(int, number);
    QFETCH(QString, text);
    QFETCH(QString, title);
    QFETCH(QStringList, stored);
    VCAT_REQUIRE_ENGINE(engine);
    StorageFixture f(engine);
    f.AddCategory(12, "收", "收款凭证", 1, 1);
    f.AddCategory(13, "付", "付款凭证", 0, 2);
    // Only 收 gets a voucher, so deleting 收 hits related records while 付 is free to delete.
    f.AddVoucher("收", 1);
    CategoryStore::OpenCategorySets();
    // Fails the first call of the given operation.
    const auto failFirst = [&f](const char *operation) {
        // failed is held by value in the mutable lambda, so only the first matching call throws
        // and every later call goes through.
        f.recorder->hook = [operation, failed = false](const RecordedCall &call) mutable {
            if (!failed && call.operation == QLatin1String(operation)) {
                failed = true;
                throw DataError(DataErrorNumber::Locked, QStringLiteral("数据被其他用户锁定"));
            }
        };
    };

    StoreOutcome outcome;
    switch (work) {
    case Work::SaveNew: {
        const auto saved = CategoryStore::TrySaveCategoryRow({3, QString(), "转", "转账凭证", "凭证必有", "1001", true, false});
        QVERIFY(saved.ok);
        QCOMPARE(saved.newId, f.Column("select i_id from dsign where csign=?", {"转"}).value(0));
        QCOMPARE(saved.codes, QStringList{"1001"});
        outcome = saved.refusal;
        break;
    }
    case Work::SaveDuplicate:
        outcome = CategoryStore::TrySaveCategoryRow({3, QString(), "付", "又一个", "无限制", "", true, false}).refusal;
        break;
    case Work::SaveGone:
        f.db->Execute("delete from dsign where i_id=13");
        // The row names category 13, deleted just above, so the save finds no record and returns
        // the gone text with number 0.
        outcome = CategoryStore::TrySaveCategoryRow({2, " 13", "付", "付款凭证", "无限制", "", false, false}).refusal;
        break;
    case Work::SaveFailsAtCommit:
        // Failing at CommitTrans lets the update run and then throws it away, so stored stays
        // untouched.
        failFirst("CommitTrans");
        outcome = CategoryStore::TrySaveCategoryRow({2, " 13", "付", "付款", "无限制", "", false, false}).refusal;
        break;
    case Work::DeleteFree:
        outcome = CategoryStore::TryDeleteCategorySign("付");
        break;
    case Work::DeleteCarried:
        outcome = CategoryStore::TryDeleteCategorySign("收");
        break;
    case Work::DeleteFails:
        // The first Execute throws, so even the free category 付 fails to delete with Locked.
        failFirst("Execute");
        outcome = CategoryStore::TryDeleteCategorySign("付");
        break;
    case Work::OrderDone:
        outcome = CategoryStore::TrySaveOrderOfIds({13, 12});
        break;
    case Work::OrderFails:
        failFirst("CommitTrans");
        outcome = CategoryStore::TrySaveOrderOfIds({13, 12});
        break;
    }

    QCOMPARE(outcome.done, done);
    QCOMPARE(outcome.number, number);
    // For a prefix such as "3022 …", the text must start with "3022 " and be longer than the
    // prefix.
    if (text.endsWith(QStringLiteral("…"))) {
        QVERIFY2(outcome.text.startsWith(text.chopped(1)), qPrintable(outcome.text));
        QVERIFY(outcome.text.size() > text.size()); // a description follows the number
    } else {
        QCOMPARE(outcome.text, text);
    }
    QCOMPARE(outcome.title, title);
    QCOMPARE(outcome.style, MsgStyle::Information);
    // The store only reports outcomes; showing them is left to ShowOutcome.
    QVERIFY(f.messages->shown.isEmpty());
    // Cleared so the checks below and the reopen run without the hook.
    f.recorder->hook = {};
    // By id, which the engines give new rows differently: compared as a set.
    QStringList categories = f.Categories();
    categories.sort();
    stored.sort();
    QCOMPARE(categories, stored);
    // The store goes on working after any outcome.
    CategoryStore::OpenCategorySets();
    QCOMPARE(CategoryStore::ReadCategoryRows().size(), stored.size());
}

void TestStoreOutcomes::showOutcome_showsARefusalAsItIs()
{
    auto messages = test::ScriptedMessages::Install();
    // A successful outcome shows nothing.
    ShowOutcome(StoreOutcome::Done());
    QVERIFY(messages->shown.isEmpty());
    ShowOutcome(StoreOutcome::Refused(3200, QStringLiteral("凭证类别已被其他系统使用，不能删除！"),
                                      QStringLiteral("提示信息")));
    QCOMPARE(messages->shown.size(), 1);
    QCOMPARE(messages->shown.at(0).text, QStringLiteral("凭证类别已被其他系统使用，不能删除！"));
    QCOMPARE(messages->shown.at(0).title, QStringLiteral("提示信息"));
    QCOMPARE(messages->shown.at(0).style, MsgStyle::Information);
}

QTEST_GUILESS_MAIN(TestStoreOutcomes)
#include "tst_store_outcomes.moc"
