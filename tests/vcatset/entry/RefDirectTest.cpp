/*
 * Drives RefDirect through EntryFixture and compares the exact order of calls on the recording
 * services: rights (mode 1), lock (mode -1), opening dsign, the window, and giving the lock back
 * (mode 0). For each refusal it also checks the one message shown. Further tests check that the
 * registered factories supply services when none were handed over, and that RefDirect can be
 * reached by property and method name. They also check that the basVcat globals survive other
 * components but not the fixture's own, and that a factory may call the other registry.
 */
#include "RefDirectTest.h"

#include "EntryFixture.h"
#include "ServiceFactory.h"

#include <QtTest>

using namespace vcat;
using namespace vcat::test;

namespace {

const QString kRights = QStringLiteral("TaskAccess AS026 1 0");
const QString kLock = QStringLiteral("TaskAccess AS026 -1 0");
const QString kUnlock = QStringLiteral("TaskAccess AS026 0 0");
const QString kName = QStringLiteral("FunctionName AS026");
const QString kOpen = QStringLiteral("OpenRecordset dsign 2");
// One message precedes NotifyRefused on every refusal path, counted through the fixture's
// messagesShown.
const QString kNotify = QStringLiteral("NotifyRefused after 1 message(s)");

} // namespace

void RefDirectTest::callsInOrder_data()
{
    QTest::addColumn<bool>("right");
    QTest::addColumn<bool>("lock");
    QTest::addColumn<QString>("lastMessage");
    QTest::addColumn<bool>("dsignEmpty");
    QTest::addColumn<QStringList>("calls");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("title");

    // The name is asked for only to build the message; neither the lock nor dsign is touched.
    QTest::newRow("rights refused: message, NotifyRefused, no lock, no window")
        << false << true << QString() << false << QStringList{kRights, kName, kNotify}
        << QStringLiteral("您没有执行[凭证类别设置]功能的权限！") << QStringLiteral("网络信息");
    // A non-empty LastMessage is shown as it is, with no FunctionName call.
    QTest::newRow("lock refused with LastMessage: that text under 提示信息")
        << true << false << QStringLiteral("[张三]正在使用凭证类别设置") << false
        << QStringList{kRights, kLock, kNotify} << QStringLiteral("[张三]正在使用凭证类别设置")
        << QStringLiteral("提示信息");
    QTest::newRow("lock refused, LastMessage empty: built text under 网络信息")
        << true << false << QString() << false << QStringList{kRights, kLock, kName, kNotify}
        << QStringLiteral("[凭证类别设置]功能暂时不能执行！") << QStringLiteral("网络信息");
    // rsDsign is closed before the editor window, and the mode 0 call comes last, once.
    QTest::newRow("granted, categories present: editor, then the lock given back once")
        << true << true << QString() << false
        << QStringList{kRights, kLock, kOpen, QStringLiteral("Close dsign"),
                       QStringLiteral("window frmVCAT"), kUnlock}
        << QString() << QString();
    QTest::newRow("granted, dsign empty: preset dialog, rsDsign left open, lock given back")
        << true << true << QString() << true
        << QStringList{kRights, kLock, kOpen, QStringLiteral("window frmVCATFill"), kUnlock}
        << QString() << QString();
}

void RefDirectTest::callsInOrder()
{
    QFETCH(bool, right);
    QFETCH(bool, lock);
    QFETCH(QString, lastMessage);
    QFETCH(bool, dsignEmpty);
    QFETCH(QStringList, calls);
    QFETCH(QString, text);
    QFETCH(QString, title);

    EntryFixture f(dsignEmpty);
    // Keyed by mode: 1 answers the rights check, -1 the lock; ToHost turns the row's bools into
    // host values.
    f.login->answers = {{1, ToHost(right)}, {-1, ToHost(lock)}};
    f.login->lastMessage = lastMessage;
    f.HandOverServices();

    f.component.RefDirect();

    QCOMPARE(*f.log, calls);
    if (text.isEmpty()) {
        QVERIFY(f.messages->shown.isEmpty());
    } else {
        QCOMPARE(f.messages->shown.size(), 1);
        QCOMPARE(f.messages->shown[0].text, text);
        // Every refusal uses the critical style; only the text and title differ by row.
        QCOMPARE(f.messages->shown[0].style, MsgStyle::Critical);
        QCOMPARE(f.messages->shown[0].title, title);
    }
    // A refusal leaves both services in place for a following ShowForm.
    QCOMPARE(basVcat::gLedger(), LedgerServicePtr(f.ledger));
    QCOMPARE(basVcat::gLogin(), LoginServicePtr(f.login));
    auto *rs = static_cast<FakeRecordset *>(basVcat::rsDsign().get());
    // True only when the preset dialog took an empty dsign. On refusals rsDsign was never opened
    // and stays null, as the fixture reset it; with a row it was closed. Both read as false.
    QCOMPARE(rs && !rs->IsClosed(), dsignEmpty);
}

void RefDirectTest::failureGivesLockBack_data()
{
    QTest::addColumn<bool>("failOpen");
    QTest::addColumn<bool>("failInWindow");
    QTest::addColumn<QStringList>("calls");

    // OpenRecordset still appears because it is logged before it throws; the window step never
    // runs.
    QTest::newRow("failure opening dsign: lock given back, failure reaches the host")
        << true << false << QStringList{kRights, kLock, kOpen, kUnlock};
    // The window throws after rsDsign was closed, and mode 0 still follows.
    QTest::newRow("failure inside the window: lock given back, failure reaches the host")
        << false << true
        << QStringList{kRights, kLock, kOpen, QStringLiteral("Close dsign"),
                       QStringLiteral("window frmVCAT"), kUnlock};
}

void RefDirectTest::failureGivesLockBack()
{
    QFETCH(bool, failOpen);
    QFETCH(bool, failInWindow);
    QFETCH(QStringList, calls);

    EntryFixture f;
    f.db->failOpen = failOpen;
    f.failInWindow = failInWindow;
    f.HandOverServices();

    // The DataError must reach the caller, and the call list shows mode 0 ran before it left.
    QVERIFY_THROWS_EXCEPTION(DataError, f.component.RefDirect());
    QCOMPARE(*f.log, calls);
}

void RefDirectTest::freshServicesWhenNoneHandedOver()
{
    EntryFixture f;
    int ledgersMade = 0;
    int loginsMade = 0;
    // The counters prove each factory ran exactly once; the scope guard clears both factories so
    // later tests start with none registered.
    SetLedgerServiceFactory([&] {
        ++ledgersMade;
        return f.ledger;
    });
    SetLoginServiceFactory([&] {
        ++loginsMade;
        return f.login;
    });
    auto restore = qScopeGuard([] {
        SetLedgerServiceFactory(nullptr);
        SetLoginServiceFactory(nullptr);
    });

    f.component.RefDirect();

    QCOMPARE(ledgersMade, 1);
    QCOMPARE(loginsMade, 1);
    QCOMPARE(f.component.NewZwPub(), LedgerServicePtr(f.ledger));
    QCOMPARE(f.component.NewLogin(), LoginServicePtr(f.login));
    QCOMPARE(ledgersMade, 1); // stored, not made again
    QCOMPARE(f.log->last(), kUnlock);
    QVERIFY(f.log->contains(QStringLiteral("window frmVCAT")));
}

void RefDirectTest::byMemberName()
{
    EntryFixture f(true);
    QObject &object = f.component;
    // Only the QObject view is used here: properties and invokeMethod must reach the same services
    // and RefDirect as the typed calls.
    QVERIFY(object.setProperty("NewZwPub", QVariant::fromValue(LedgerServicePtr(f.ledger))));
    QVERIFY(object.setProperty("NewLogin", QVariant::fromValue(LoginServicePtr(f.login))));
    QCOMPARE(object.property("NewZwPub").value<LedgerServicePtr>(), LedgerServicePtr(f.ledger));

    QVERIFY(QMetaObject::invokeMethod(&object, "RefDirect"));

    // With dsign empty, the granted path ends at the preset dialog and then mode 0.
    QCOMPARE(*f.log, (QStringList{kRights, kLock, kOpen, QStringLiteral("window frmVCATFill"), kUnlock}));
}

void RefDirectTest::loginKeptUntilComponentUnloaded()
{
    auto f = std::make_unique<EntryFixture>();
    f->HandOverServices();
    f->component.RefDirect();
    {
        // Creating and destroying a second component must not release the globals the first one
        // holds.
        clsVcatSet another;
    }
    QVERIFY(basVcat::HoldsLogin());
    QVERIFY(basVcat::HoldsLedger());

    std::weak_ptr<RecordingLogin> login = f->login;
    // Destroying the fixture destroys its component, which must release both globals; the weak_ptr
    // then shows no other owner keeps the login alive.
    f.reset();

    QVERIFY(!basVcat::HoldsLogin());
    QVERIFY(!basVcat::HoldsLedger());
    QVERIFY(login.expired());
}

void RefDirectTest::refusedWithoutServices_data()
{
    QTest::addColumn<bool>("loginHandedOver");
    QTest::addColumn<QStringList>("calls");

    // Without a ledger service there is no function name to ask for: the refusal still reads.
    QTest::newRow("no services: the unset login refuses, named 凭证类别") << false << QStringList{};
    QTest::newRow("login only: its refusal, named 凭证类别, NotifyRefused")
        << true << QStringList{kRights, kNotify};
}

void RefDirectTest::refusedWithoutServices()
{
    QFETCH(bool, loginHandedOver);
    QFETCH(QStringList, calls);
    EntryFixture f;
    f.login->answers = {{1, HostFalse}};
    if (loginHandedOver)
        f.component.SetNewLogin(f.login);

    f.component.RefDirect();

    QCOMPARE(*f.log, calls);
    QCOMPARE(f.messages->shown.size(), 1);
    // The short name here, against 凭证类别设置 from FunctionName when a ledger service is present.
    QCOMPARE(f.messages->shown[0].text, QStringLiteral("您没有执行[凭证类别]功能的权限！"));
    QCOMPARE(f.messages->shown[0].style, MsgStyle::Critical);
    QCOMPARE(f.messages->shown[0].title, QStringLiteral("网络信息"));
}

// A host's factory may build its ledger service together with a login service (or the other
// way round): the registry calls out without holding its own lock.
void RefDirectTest::factoryMayCreateTheOtherService()
{
    EntryFixture f;
    LoginServicePtr madeInside;
    SetLoginServiceFactory([&] { return LoginServicePtr(f.login); });
    SetLedgerServiceFactory([&] {
        // Runs while the outer factory is still on the stack: it reads the login registry and
        // replaces its factory.
        madeInside = CreateLoginService();
        SetLoginServiceFactory([&] { return LoginServicePtr(f.login); }); // re-registers from inside
        return LedgerServicePtr(f.ledger);
    });
    auto restore = qScopeGuard([] {
        SetLedgerServiceFactory(nullptr);
        SetLoginServiceFactory(nullptr);
    });

    // Returning at all is the first check; the ledger and the login made inside then show both
    // factories ran.
    QCOMPARE(CreateLedgerService(), LedgerServicePtr(f.ledger));
    QCOMPARE(madeInside, LoginServicePtr(f.login));
}
