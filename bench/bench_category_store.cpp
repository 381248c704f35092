#include "BenchLedger.h"
#include "CategoryStore.h"
#include "basVcat.h"

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>
#include <QUrl>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>

using namespace vcat;
using vcat::bench::BenchLedger;

namespace {

// One ledger per engine, built on first use and kept for the whole run.
std::map<QString, std::unique_ptr<BenchLedger>> &Ledgers()
{
    static std::map<QString, std::unique_ptr<BenchLedger>> ledgers;
    return ledgers;
}

BenchLedger &LedgerFor(const QString &url)
{
    auto &slot = Ledgers()[url];
    if (!slot)
        slot = std::make_unique<BenchLedger>(url);
    // Every benchmark runs against the ledger it names.
    return *slot;
}

void ReadCategoryRows(benchmark::State &state, QString url)
{
    BenchLedger &ledger = LedgerFor(url);
    ledger.Settle();
    qsizetype rows = 0;
    for (auto _ : state) {
        CategoryStore::OpenCategorySets();
        rows = CategoryStore::ReadCategoryRows().size();
        benchmark::DoNotOptimize(rows);
    }
    state.counters["categories"] = double(rows);
}

// Each timed round renumbers the same 20 categories, the order reversed from the round before;
// the dead row versions of the last round are cleared first, outside the timing.
template <typename Renumber>
void RenumberRounds(benchmark::State &state, const QString &url, Renumber renumber)
{
    BenchLedger &ledger = LedgerFor(url);
    int round = 0;
    for (auto _ : state) {
        state.PauseTiming();
        ledger.Settle();
        const QStringList signs = ledger.SignsInOrder(round++);
        state.ResumeTiming();
        renumber(ledger.Db(), signs);
    }
    state.counters["vouchers"] = BenchLedger::Vouchers;
}

// The renumbering as the editor's close runs it: two statements per category.
void SaveOrder(benchmark::State &state, QString url)
{
    RenumberRounds(state, url, [](data::SqlDatabase &, const QStringList &signs) { CategoryStore::SaveOrder(signs); });
}

// The floor: the same rows rewritten by one hand-written statement per table.
void BulkRenumberFloor(benchmark::State &state, QString url)
{
    RenumberRounds(state, url, [](data::SqlDatabase &db, const QStringList &signs) {
        QString cases;
        QStringList marks;
        QVariantList params;
        for (int i = 0; i < signs.size(); ++i) {
            cases += QStringLiteral(" when ? then cast(? as integer)");
            marks.append(QStringLiteral("?"));
            params << signs.at(i) << i + 1;
        }
        for (const QString &s : signs)
            params << s;
        const QString set = QStringLiteral(" set isignseq = case csign") + cases
                            + QStringLiteral(" end where csign in (") + marks.join(QLatin1Char(',')) + QStringLiteral(")");
        db.BeginTrans();
        db.Execute(QStringLiteral("update dsign") + set, params);
        db.Execute(QStringLiteral("update GL_accvouch") + set, params);
        db.CommitTrans();
    });
}

void Register(const QString &engine, const QString &url)
{
    const std::string name = engine.toStdString();
    benchmark::RegisterBenchmark(("ReadCategoryRows/" + name + "/200x20").c_str(), ReadCategoryRows, url)
        ->Unit(benchmark::kMillisecond)
        ->MinTime(2.0);
    // Renumbering and its floor alternate, so that neither always meets the other's leftovers.
    for (int pass = 0; pass < 2; ++pass) {
        benchmark::RegisterBenchmark(("SaveOrder/" + name + "/20x1M").c_str(), SaveOrder, url)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(2);
        benchmark::RegisterBenchmark(("BulkRenumberFloor/" + name + "/20x1M").c_str(), BulkRenumberFloor, url)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(2);
    }
}

// A database of its own on the test server: the server's url with another database name.
QString PostgresBenchUrl(const QString &serverUrl)
{
    QUrl url(serverUrl);
    url.setPath(QStringLiteral("/vcat_bench_%1").arg(QCoreApplication::applicationPid()));
    return url.toString();
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    QTemporaryDir folder;
    Register(QStringLiteral("sqlite"), QDir(folder.path()).filePath(QStringLiteral("bench.db")));
    const QString server = qEnvironmentVariable("VCAT_TEST_PG_URL");
    if (server.isEmpty())
        std::fprintf(stderr, "vcat_bench: VCAT_TEST_PG_URL not set, PostgreSQL skipped\n");
    else
        Register(QStringLiteral("postgres"), PostgresBenchUrl(server));
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    Ledgers().clear();
    return 0;
}
