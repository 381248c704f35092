/*
 * Checks that the component, seen through its VcatSetFailures interface, reports the last numbered
 * failure its windows showed during one RefDirect or ShowForm call, and that the next call starts
 * with none. Each data row is a list of deferred actions that the test's window opener runs while
 * RefDirect has the window open. Outcome shows a refused store outcome, and GuardedThrow throws a
 * DataError inside RunGuarded. Rows whose expected number is 0 show boxes that must not count as
 * failures: the 3200 delete refusal, a refusal numbered 0, and nothing at all.
 */
#include "DataError.h"
#include "EntryFixture.h"
#include "GuardedCall.h"
#include "StoreOutcome.h"

#include <QtTest>

#include <functional>

using namespace vcat;
using namespace vcat::test;

Q_DECLARE_METATYPE(std::function<void()>)

namespace {

// The refusal is built and shown only when the lambda runs inside the window opener, so the
// arguments are captured by value.
std::function<void()> Outcome(int number, const QString &text, const QString &title)
{
    return [=] { ShowOutcome(StoreOutcome::Refused(number, text, title)); };
}

// The rows expect RunGuarded to catch the DataError and show it as one box, because the test
// counts one shown message per action and RefDirect must return normally.
std::function<void()> GuardedThrow(int number)
{
    return [number] { RunGuarded([number] { throw DataError(number, DataErrorText(number)); }); };
}

} // namespace

// What the component tells its host about the failures its windows showed during one call.
class FailuresShownTest : public QObject {
    Q_OBJECT
private slots:
    void lastFailureShownDuringTheCall_data();
    void lastFailureShownDuringTheCall();
    void eachCallStartsClean_data();
    void eachCallStartsClean();
};

void FailuresShownTest::lastFailureShownDuringTheCall_data()
{
    QTest::addColumn<QList<std::function<void()>>>("shown");
    QTest::addColumn<int>("number"); // 0: no failure to report

    QTest::newRow("failure: a row save refused by the database")
        << QList<std::function<void()>>{Outcome(3000, QStringLiteral("3000 数据库操作失败"), QStringLiteral("提示"))} << 3000;
    QTest::newRow("failure: a command's failure caught by the editor's guard")
        << QList<std::function<void()>>{GuardedThrow(3146)} << 3146;
    // The failures arrive in order 3146 then 3260, and the expected 3260 shows that a later
    // failure replaces an earlier one.
    QTest::newRow("failure: of two, the last one")
        << QList<std::function<void()>>{GuardedThrow(3146), Outcome(3260, QStringLiteral("3260 数据被其他用户锁定"),
                                                                        QStringLiteral("提示"))}
        << 3260;
    QTest::newRow("answer: a delete refused by related rows, as the in-use check would")
        << QList<std::function<void()>>{Outcome(3200, QStringLiteral("凭证类别已被其他系统使用，不能删除！"),
                                                QStringLiteral("提示信息"))}
        << 0;
    QTest::newRow("answer: a refusal without a number")
        << QList<std::function<void()>>{Outcome(0, QStringLiteral("此凭证类别已经被其他用户删除！"), QStringLiteral("提示信息"))}
        << 0;
    QTest::newRow("answer: nothing shown") << QList<std::function<void()>>{} << 0;
}

void FailuresShownTest::lastFailureShownDuringTheCall()
{
    QFETCH(QList<std::function<void()>>, shown);
    QFETCH(int, number);
    EntryFixture f;
    f.HandOverServices();
    // The opener stands in for the real window and runs each row's actions in list order, all
    // inside the single RefDirect call below.
    f.component.SetWindowOpener([&](EntryWindow) {
        for (const auto &show : shown)
            show();
    });
    f.component.RefDirect();

    // Every box was shown to the user as it came.
    QCOMPARE(f.messages->shown.size(), shown.size());
    auto *failures = qobject_cast<VcatSetFailures *>(&f.component);
    QVERIFY(failures);
    const auto last = failures->LastFailureShown();
    // An empty result is mapped to 0 so that rows with no failure can share the number column.
    QCOMPARE(last ? last->number : 0, number);
    if (last)
        QCOMPARE(last->description, DataErrorText(number));
}

void FailuresShownTest::eachCallStartsClean_data()
{
    QTest::addColumn<bool>("showForm");
    QTest::newRow("clean: RefDirect after a call that failed") << false;
    QTest::newRow("clean: ShowForm after a call that failed") << true;
}

void FailuresShownTest::eachCallStartsClean()
{
    QFETCH(bool, showForm);
    EntryFixture f;
    f.HandOverServices();
    // fail is read by the opener when it runs, so clearing it before the second call makes that
    // call show nothing.
    bool fail = true;
    int opened = 0;
    f.component.SetWindowOpener([&](EntryWindow) {
        ++opened;
        if (fail)
            GuardedThrow(3000)();
    });
    f.component.RefDirect();
    QVERIFY(f.component.LastFailureShown());

    fail = false;
    if (showForm) {
        std::shared_ptr<Database> settings = f.db;
        QString dataName = QStringLiteral("ledger");
        QString ztNum = QStringLiteral("001");
        qint16 year = 2026;
        QString operatorName = QStringLiteral("demo");
        QDate date(2026, 1, 15);
        f.component.ShowForm(settings, dataName, ztNum, year, operatorName, date);
    } else {
        f.component.RefDirect();
    }
    // Two openings prove that the second call really ran its window, so the cleared failure below
    // cannot come from a call that stopped early.
    QCOMPARE(opened, 2);
    QVERIFY(!f.component.LastFailureShown());
}

QTEST_MAIN(FailuresShownTest)
#include "tst_failures_shown.moc"
