#include "AuditBenchLedger.h"
#include "PairRounds.h"
#include "RestrictionCheck.h"

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>
#include <QUrl>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <map>

using vcat::bench::AuditBenchLedger;
using vcat::bench::ReportPair;
using vcat::bench::Timed;

namespace {

std::map<QString, std::unique_ptr<AuditBenchLedger>> &Ledgers()
{
    static std::map<QString, std::unique_ptr<AuditBenchLedger>> ledgers;
    return ledgers;
}

// Built on first use; the audit and the floor must agree before anything is timed.
AuditBenchLedger &LedgerFor(const QString &url)
{
    auto &slot = Ledgers()[url];
    if (!slot) {
        slot = std::make_unique<AuditBenchLedger>(url);
        int audited = 0;
        for (const vcat::AuditCategory &c : vcat::audit::CheckRestrictions(slot->Db(), {}).categories)
            audited += c.breaking;
        const int floor = slot->CountBreakingByHand();
        if (audited != floor || floor == 0) {
            std::fprintf(stderr, "bench_audit: audit finds %d breaking vouchers, the floor %d\n", audited, floor);
            std::exit(1);
        }
    }
    return *slot;
}

// The audit as the command runs it (categories, the judging statement, the findings read)
// against the floor, one hand-written statement that only counts the breaking vouchers.
// Each round times both, alternating which goes first.
void AuditAgainstFloor(benchmark::State &state, QString url)
{
    AuditBenchLedger &ledger = LedgerFor(url);
    int breaches = 0;
    int breaking = 0;
    ReportPair(
        state, 8,
        Timed([&] { breaches = int(vcat::audit::CheckRestrictions(ledger.Db(), {}).breaches.size()); }),
        Timed([&] { breaking = ledger.CountBreakingByHand(); }));
    state.counters["breaking"] = breaking;
    state.counters["findings"] = breaches;
    state.counters["lines"] = AuditBenchLedger::Lines;
}

void Register(const QString &engine, const QString &url)
{
    benchmark::RegisterBenchmark(("AuditRestrictions/" + engine.toStdString() + "/20x1M").c_str(), AuditAgainstFloor, url)
        ->Iterations(1)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
}

QString PostgresBenchUrl(const QString &serverUrl)
{
    QUrl url(serverUrl);
    url.setPath(QStringLiteral("/vcat_bench_audit_%1").arg(QCoreApplication::applicationPid()));
    return url.toString();
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    QTemporaryDir folder;
    Register(QStringLiteral("sqlite"), QDir(folder.path()).filePath(QStringLiteral("audit.db")));
    const QString server = qEnvironmentVariable("VCAT_TEST_PG_URL");
    if (server.isEmpty())
        std::fprintf(stderr, "vcat_bench_audit: VCAT_TEST_PG_URL not set, PostgreSQL skipped\n");
    else
        Register(QStringLiteral("postgres"), PostgresBenchUrl(server));
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    Ledgers().clear();
    return 0;
}
