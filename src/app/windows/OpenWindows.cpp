#include "AutoClose.h"
#include "ComponentLoader.h"
#include "ConnectPrivilege.h"
#include "ConsoleLines.h"
#include "DataError.h"
#include "DemoLedgerLocation.h"
#include "ExitCodes.h"
#include "Failure.h"
#include "HostApplication.h"
#include "LedgerOpen.h"
#include "LedgerSession.h"
#include "MessageService.h"
#include "OpenOptions.h"
#include "ServiceRegistration.h"
#include "VcatSetFailures.h"
#include "VcatSetInterface.h"

namespace vcat::app {
namespace {

const QString kFunction = QStringLiteral("AS026");

// ShowForm takes no rights check of its own; the host knows the operator, so it asks first
// and refuses as RefDirect does. False when refused (the message was shown).
bool MayShowForm(const ledger::LedgerSession &session)
{
    QString function = kFunction;
    if (session.login->TaskAccess(function, 1, 0) == HostTrue)
        return true;
    if (session.login->CheckFailure())
        return false;
    QString name = session.ledger->FunctionName(function);
    MsgBox(QStringLiteral("您没有执行[%1]功能的权限！").arg(name), MsgStyle::Critical, QStringLiteral("网络信息"));
    session.login->NotifyRefused();
    return false;
}

// Calls the component the chosen way; failures inside go to the caller.
void CallComponent(QObject &object, const OpenOptions &options, const QString &url,
                   const ledger::LedgerSession &session)
{
    auto *component = qobject_cast<_clsVcatSet *>(&object);
    if (options.entry == EntryWay::RefDirect) {
        // Handed over by member name, as any host of the component can.
        object.setProperty("NewZwPub", QVariant::fromValue(LedgerServicePtr(session.ledger)));
        object.setProperty("NewLogin", QVariant::fromValue(LoginServicePtr(session.login)));
        component->RefDirect();
        return;
    }
    if (!MayShowForm(session))
        return;
    std::shared_ptr<Database> settings = session.settings;
    QString dataName = url;
    QString ztNum = session.ledger->ZtNum();
    qint16 year = session.ledger->FiscalYear();
    QString operatorName = options.operatorName;
    QDate operateDate = options.operateDate;
    component->ShowForm(settings, dataName, ztNum, year, operatorName, operateDate);
}

int Open(HostApplication &app, const OpenOptions &options)
{
    QString url = options.ledgerUrl;
    ledger::LedgerSession session;
    try {
        if (url.isEmpty())
            url = DemoLedgerUrl();
        session = OpenLedgerSession(url, options.operatorName, options.operateDate);
    } catch (const DataError &e) {
        FailureLine(e);
        return ExitCode::Failed;
    }

    try {
        if (options.entry == EntryWay::RefDirect && ledger::PublicMayConnect(*session.settings))
            NoticeLine(QStringLiteral("警告：任何角色都能连接 %1（PUBLIC 有 CONNECT 权限）；请只把 CONNECT 授予账套角色")
                           .arg(session.settings->DisplayUrl()));
    } catch (const DataError &) {
        // Only a warning: the lock itself still works.
    }

    ledger::RegisterLedgerServices();
    QString error;
    std::unique_ptr<QObject> component = ComponentLoader().Create(error);
    if (!component) {
        FailureLine(DataErrorNumber::Other, error);
        return ExitCode::Failed;
    }
    AutoClose autoClose;
    if (!Guarded([&] { CallComponent(*component, options, url, session); },
                 [](const Failure &f) { ShowFailure(f, true); }))
        return ExitCode::Failed;
    // A check that could not be made is a failure, not a refusal.
    if (const auto failure = session.login->CheckFailure()) {
        FailureLine(failure->number, failure->description);
        return ExitCode::Failed;
    }
    if (app.FailuresShown() > 0)
        return ExitCode::Failed;
    // A failure the component showed in its own box (a row save, a delete, the renumbering at
    // close): the user saw it, and so must whoever runs this program.
    if (auto *shown = qobject_cast<VcatSetFailures *>(component.get())) {
        if (const auto failure = shown->LastFailureShown()) {
            FailureLine(*failure);
            return ExitCode::Failed;
        }
    }
    if (session.login->RefusalsShown() > 0) {
        // The refusal was shown in a box; whoever started the program reads it here too.
        NoticeLine(session.login->LastMessage());
        return ExitCode::Refused;
    }
    return ExitCode::Done;
}

} // namespace

} // namespace vcat::app

// The host's module for the setup's windows: the application object of Qt Widgets and the
// session through the VcatSet plugin. The host program has parsed options and checked the
// display already.
extern "C" Q_DECL_EXPORT int VcatRunWindows(int argc, char **argv, const vcat::app::OpenOptions &options)
{
    using namespace vcat::app;
    SetVerbose(options.verbose);
    HostApplication app(argc, argv);
    int code = ExitCode::Failed;
    vcat::Guarded([&] { code = Open(app, options); }, [](const vcat::Failure &f) { ShowFailure(f, false); });
    return code;
}
