/*
 * Loads the component from its plugin file the way a host would. The tests check the plugin
 * metadata, and that the created object takes its services both by property name and through the
 * _clsVcatSet setters. They also check that it shows messages through the service the host
 * installed, and that a DataError thrown inside reaches the caller. Each test opens its own
 * QPluginLoader, and the created object is owned by the returned unique_ptr.
 */
#include "PluginTest.h"

#include "RecordingServices.h"
#include "ScriptedMessages.h"
#include "VcatSetPlugin.h"

#include <QPluginLoader>
#include <QtTest>

using namespace vcat;
using namespace vcat::test;

namespace {

// A component created through the plugin, as a host gets it.
std::unique_ptr<QObject> CreateThroughPlugin()
{
    QPluginLoader loader(QStringLiteral(VCAT_PLUGIN_FILE));
    // qobject_cast gives null when loading fails or the root object is not a VcatSetFactory; the
    // error is logged and a null pointer returned, so the caller's QVERIFY fails.
    auto *factory = qobject_cast<VcatSetFactory *>(loader.instance());
    if (!factory)
        qWarning() << loader.errorString();
    return std::unique_ptr<QObject>(factory ? factory->CreateVcatSet() : nullptr);
}

} // namespace

void PluginTest::metadataDescribesTheModule()
{
    QPluginLoader loader(QStringLiteral(VCAT_PLUGIN_FILE));
    const QJsonObject meta = loader.metaData();
    QCOMPARE(meta.value(QStringLiteral("IID")).toString(), QStringLiteral(VcatSetFactory_iid));
    const QJsonObject own = meta.value(QStringLiteral("MetaData")).toObject();
    QCOMPARE(own.value(QStringLiteral("Library")).toString(), QStringLiteral("VcatSet"));
    QVERIFY(own.value(QStringLiteral("Description")).toString().startsWith(QStringLiteral("凭证类别设置")));
}

void PluginTest::createsComponentCallableBothWays()
{
    auto messages = ScriptedMessages::Install();
    auto log = std::make_shared<QStringList>();
    auto ledger = std::make_shared<RecordingLedger>(log);
    auto login = std::make_shared<RecordingLogin>(log);
    // Only mode 1 is refused, so RefDirect stops at the rights check and shows its message.
    login->answers = {{1, HostFalse}};

    auto object = CreateThroughPlugin();
    QVERIFY(object);
    QCOMPARE(object->metaObject()->className(), "vcat::clsVcatSet");
    // The same object seen through the _clsVcatSet interface, which must read back what was set by
    // property name.
    auto *component = qobject_cast<_clsVcatSet *>(object.get());
    QVERIFY(component);

    // Handed over by name, read back through the table of operations.
    QVERIFY(object->setProperty("NewZwPub", QVariant::fromValue(LedgerServicePtr(ledger))));
    QVERIFY(object->setProperty("NewLogin", QVariant::fromValue(LoginServicePtr(login))));
    QCOMPARE(component->NewZwPub(), LedgerServicePtr(ledger));

    component->RefDirect();

    // The plugin shows its messages through the service the host installed.
    QCOMPARE(messages->shown.size(), 1);
    QCOMPARE(messages->shown[0].text, QStringLiteral("您没有执行[凭证类别设置]功能的权限！"));
    // "-1 message(s)" because messagesShown keeps its default here; nothing wires it to the
    // scripted messages.
    QCOMPARE(*log, (QStringList{QStringLiteral("TaskAccess AS026 1 0"), QStringLiteral("FunctionName AS026"),
                                QStringLiteral("NotifyRefused after -1 message(s)")}));
}

void PluginTest::failureCrossesThePlugin()
{
    ScriptedMessages::Install();
    auto log = std::make_shared<QStringList>();
    auto db = std::make_shared<FakeDatabase>(log, false);
    db->failOpen = true;
    auto ledger = std::make_shared<RecordingLedger>(log, db);
    auto login = std::make_shared<RecordingLogin>(log);

    auto object = CreateThroughPlugin();
    QVERIFY(object);
    auto *component = qobject_cast<_clsVcatSet *>(object.get());
    component->SetNewZwPub(ledger);
    component->SetNewLogin(login);

    try {
        component->RefDirect();
        QFAIL("the failure did not reach the host");
    } catch (const DataError &e) {
        QCOMPARE(e.Number(), DataErrorNumber::ConnectionLost);
    }
    // OpenRecordset threw, yet the last logged call is mode 0, so the lock is given back before
    // the error leaves RefDirect.
    QCOMPARE(log->last(), QStringLiteral("TaskAccess AS026 0 0"));
}
