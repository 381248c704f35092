#include "Commands.h"

#include "AutoClose.h"
#include "ComponentLoader.h"
#include "DataError.h"
#include "DemoLedgerLocation.h"
#include "DisplayCheck.h"
#include "Failure.h"
#include "HostApplication.h"
#include "LedgerSession.h"
#include "OpenOptions.h"
#include "ServiceRegistration.h"
#include "VcatSetInterface.h"

#include <cstdio>

namespace vcat::app {
namespace {

const char kUsage[] = "usage: vcatset [--ledger URL] [--operator NAME] [--entry refdirect|showform] "
                      "[--date YYYY-MM-DD]";
const char kHelp[] =
    "Opens the voucher category setup through the VcatSet plugin.\n"
    "  --ledger URL   sqlite:PATH, PATH or postgresql://user@host:port/db; default: the demo\n"
    "                 ledger in the user's data folder, created empty on first start\n"
    "  --operator     the signed-in operator (default demo)\n"
    "  --entry        refdirect: rights check and function lock (default); showform: neither\n"
    "  --date         the operating date (default today)\n"
    "vcatset init --ledger URL [--demo empty|populated]   writes a demo ledger\n"
    "vcatset list ...                                     prints a ledger's categories\n"
    "Exit codes: 0 done, 1 failed, 2 bad arguments, 3 refused (right or lock).\n"
    "Environment: VCAT_PLUGIN_PATH (the plugin file or its folder); VCAT_AUTOCLOSE_MS=N for\n"
    "scripts and tests: every N ms the open modal window is printed as 'autoclose: <class>\n"
    "[<title>] <text>' and closed as by Esc.\n";

// Exit codes.
constexpr int kDone = 0;
constexpr int kFailed = 1;
constexpr int kBadArguments = 2;
constexpr int kRefused = 3; // the component refused the operator (right or lock)

void Line(const QString &text) { std::fprintf(stderr, "vcatset: %s\n", text.toUtf8().constData()); }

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
    std::shared_ptr<Database> settings = session.settings;
    QString dataName = url;
    QString ztNum = session.ledger->ZtNum();
    qint16 year = session.ledger->FiscalYear();
    QString operatorName = options.operatorName;
    QDate operateDate = options.operateDate;
    component->ShowForm(settings, dataName, ztNum, year, operatorName, operateDate);
}

int Open(const OpenOptions &options)
{
    QString url = options.ledgerUrl;
    ledger::LedgerSession session;
    try {
        if (url.isEmpty())
            url = DemoLedgerUrl();
        session = ledger::OpenSession(url, options.operatorName, options.operateDate);
    } catch (const DataError &e) {
        Line(e.Description());
        return kFailed;
    }

    ledger::RegisterLedgerServices();
    QString error;
    std::unique_ptr<QObject> component = ComponentLoader().Create(error);
    if (!component) {
        Line(error);
        return kFailed;
    }
    AutoClose autoClose;
    if (!Guarded([&] { CallComponent(*component, options, url, session); },
                 [](const Failure &f) { ShowFailure(f.number, f.description, true); }))
        return kFailed;
    return session.login->RefusalsShown() > 0 ? kRefused : kDone;
}

} // namespace

int RunOpen(int argc, char *argv[])
{
    QStringList args;
    for (int i = 1; i < argc; ++i)
        args << QString::fromLocal8Bit(argv[i]);
    QString error;
    const auto options = OpenOptions::Parse(args, error);
    if (!options) {
        Line(error);
        std::fprintf(stderr, "%s\n", kUsage);
        return kBadArguments;
    }
    if (options->help) {
        std::printf("%s\n%s", kUsage, kHelp);
        return kDone;
    }
    if (!CanShowWindows(error)) {
        Line(error);
        return kFailed;
    }

    HostApplication app(argc, argv);
    int code = kFailed;
    Guarded([&] { code = Open(*options); },
            [](const Failure &f) { ShowFailure(f.number, f.description, false); });
    return code;
}

} // namespace vcat::app
