#include "AuditBenchLedger.h"
#include "NewRuleBreaks.h"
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
#include <utility>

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

// The editor's question before a new rule: category A1 (借方必有 1001, 1002) turned into
// 凭证必有 1001, which breaks nearly all of its 12,500 vouchers; those that broke the old rule
// are left out. The subject is the one statement the editor runs (count and the first five);
// the floor a statement written for this case alone that only counts them.
const char kNewRuleFloor[] =
    "SELECT COUNT(*) FROM (SELECT a.iperiod, a.ino_id FROM GL_accvouch a WHERE a.csign = ? "
    "GROUP BY a.iperiod, a.ino_id "
    "HAVING MAX(CASE WHEN substr(a.ccode, 1, 4) = '1001' THEN 1 ELSE 0 END) = 0 "
    "AND MAX(CASE WHEN a.md <> 0 AND substr(a.ccode, 1, 4) IN ('1001', '1002') THEN 1 ELSE 0 END) = 1) v";

void NewRuleAgainstFloor(benchmark::State &state, QString url)
{
    AuditBenchLedger &ledger = LedgerFor(url);
    const QString sign = QStringLiteral("A1");
    vcat::CategoryRule was{sign, {}, 1, {QStringLiteral("1001"), QStringLiteral("1002")}};
    vcat::CategoryRule now{sign, {}, 4, {QStringLiteral("1001")}};
    const auto count = [&] { return vcat::audit::FindNewRuleBreaks(ledger.Db(), sign, was, now, 5).vouchers; };
    const auto floor = [&] { return ledger.Db().QueryValue(QString::fromUtf8(kNewRuleFloor), {sign}).toInt(); };
    if (count() != floor() || floor() == 0) {
        std::fprintf(stderr, "bench_audit: the new rule breaks %d vouchers, the floor counts %d\n", count(), floor());
        std::exit(1);
    }
    int counted = 0;
    ReportPair(state, 8, Timed([&] { counted = count(); }), Timed([&] { floor(); }));
    state.counters["breaking"] = counted;
    state.counters["lines"] = AuditBenchLedger::Lines;
}

void Register(const QString &engine, const QString &url)
{
    const std::string name = engine.toStdString();
    for (const auto &[bench, run] : {std::pair{"AuditRestrictions/" + name + "/20x1M", &AuditAgainstFloor},
                                     std::pair{"NewRuleBreaks/" + name + "/1x1M", &NewRuleAgainstFloor}}) {
        benchmark::RegisterBenchmark(bench.c_str(), run, url)
            ->Iterations(1)
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond);
    }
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
