/*
 * Calls ShowForm with ledger values and a settings database, with the ledger set in basVcat
 * directly instead of handed over, and checks what it logs and hands back. On this path there is
 * no rights check or lock. The window depends on whether dsign is empty, and the database
 * reference comes back as InitLedger left it, whether it is called directly or through
 * invokeMethod with a QVariantMap of named arguments.
 */
#include "ShowFormTest.h"

#include "EntryFixture.h"

#include <QtTest>

using namespace vcat;
using namespace vcat::test;

namespace {

// The line RecordingLedger writes for the Values defaults below: name, number, year, operator and
// ISO date, in that order.
const QString kInit = QStringLiteral("InitLedger 演示账套 001 2026 张三 2026-12-12");

struct Values {
    QString dataName = QStringLiteral("演示账套");
    QString ztNum = QStringLiteral("001");
    qint16 year = 2026;
    QString operatorName = QStringLiteral("张三");
    QDate date{2026, 12, 12};
};

} // namespace

void ShowFormTest::opensWindowByDsign_data()
{
    QTest::addColumn<bool>("dsignEmpty");
    QTest::addColumn<QStringList>("calls");

    QTest::newRow("dsign empty: preset dialog, rsDsign stays open")
        << true
        << QStringList{kInit, QStringLiteral("OpenRecordset dsign 2"), QStringLiteral("window frmVCATFill")};
    // With a row in dsign, Close comes before the editor window, not after it.
    QTest::newRow("dsign with a row: rsDsign closed, then the editor")
        << false
        << QStringList{kInit, QStringLiteral("OpenRecordset dsign 2"), QStringLiteral("Close dsign"),
                       QStringLiteral("window frmVCAT")};
}

void ShowFormTest::opensWindowByDsign()
{
    QFETCH(bool, dsignEmpty);
    QFETCH(QStringList, calls);

    EntryFixture f(dsignEmpty);
    // Placed in basVcat directly; HandOverServices is not called on this path.
    basVcat::SetLedger(f.ledger);
    basVcat::SetLogin(f.login);
    std::shared_ptr<Database> settings = f.db;
    Values v;

    f.component.ShowForm(settings, v.dataName, v.ztNum, v.year, v.operatorName, v.date);

    // No rights check and no lock on this path.
    QCOMPARE(*f.log, calls);
    auto *rs = static_cast<FakeRecordset *>(basVcat::rsDsign().get());
    QVERIFY(rs);
    QCOMPARE(rs->IsClosed(), !dsignEmpty);
    QVERIFY(f.messages->shown.isEmpty());
}

void ShowFormTest::handsBackDatabase_data()
{
    QTest::addColumn<bool>("replaced");
    QTest::newRow("InitLedger keeps the database: the same object comes back") << false;
    QTest::newRow("InitLedger replaces the database: the replacement comes back") << true;
}

void ShowFormTest::handsBackDatabase()
{
    QFETCH(bool, replaced);

    EntryFixture f;
    basVcat::SetLedger(f.ledger);
    // A database separate from f.db, so the test can tell an unchanged reference from a replaced
    // one.
    auto settings = std::make_shared<FakeDatabase>(f.log, true);
    if (replaced)
        f.ledger->replacement = f.db;
    std::shared_ptr<Database> ZwSetMdb = settings;
    Values v;

    f.component.ShowForm(ZwSetMdb, v.dataName, v.ztNum, v.year, v.operatorName, v.date);

    // InitLedger saw the caller's original database in both rows.
    QCOMPARE(f.ledger->receivedDatabase, std::shared_ptr<Database>(settings));
    QCOMPARE(ZwSetMdb, replaced ? std::shared_ptr<Database>(f.db) : std::shared_ptr<Database>(settings));
    // The other by-reference values come back as they went in.
    QCOMPARE(v.dataName, Values().dataName);
    QCOMPARE(v.year, Values().year);
}

void ShowFormTest::byMemberName()
{
    EntryFixture f;
    basVcat::SetLedger(f.ledger);
    f.ledger->replacement = f.db;
    auto settings = std::make_shared<FakeDatabase>(f.log, true);
    const Values v;
    // Keys name ShowForm's parameters; the database travels as a std::shared_ptr<Database> inside
    // the QVariant.
    const QVariantMap in{{QStringLiteral("ZwSetMdb"), QVariant::fromValue(std::shared_ptr<Database>(settings))},
                         {QStringLiteral("ZwDataName"), v.dataName},
                         {QStringLiteral("ZtNum"), v.ztNum},
                         {QStringLiteral("ZtYear"), v.year},
                         {QStringLiteral("CzyXm"), v.operatorName},
                         {QStringLiteral("OperateDate"), v.date}};
    QVariantMap out;

    QVERIFY(QMetaObject::invokeMethod(&f.component, "ShowForm", Q_RETURN_ARG(QVariantMap, out),
                                      Q_ARG(QVariantMap, in)));

    QCOMPARE(f.log->first(), kInit);
    // The same keys come back, with ZwSetMdb now the replacement that InitLedger put in.
    QCOMPARE(out.value(QStringLiteral("ZwSetMdb")).value<std::shared_ptr<Database>>(),
             std::shared_ptr<Database>(f.db));
    QCOMPARE(out.value(QStringLiteral("ZtYear")).toInt(), int(v.year));
    QCOMPARE(out.value(QStringLiteral("OperateDate")).toDate(), v.date);
}

void ShowFormTest::failureReachesHost()
{
    EntryFixture f;
    basVcat::SetLedger(f.ledger);
    f.db->failOpen = true;
    std::shared_ptr<Database> settings = f.db;
    Values v;

    QVERIFY_THROWS_EXCEPTION(DataError, f.component.ShowForm(settings, v.dataName, v.ztNum, v.year,
                                                             v.operatorName, v.date));
    // dsign is not empty here, so frmVCAT is the window that would have opened; it must not be in
    // the log.
    QVERIFY(!f.log->contains(QStringLiteral("window frmVCAT")));
}
