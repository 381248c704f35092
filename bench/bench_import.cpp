// `vcatset import` of 20,000 categories against the same import of 5,000: the CPU time of the
// import process, whose ratio stays near 4 while the import grows linearly with the categories.
#include "ChildProcess.h"
#include "DemoLedger.h"
#include "PairRounds.h"

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>
#include <QUrl>

#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <vector>

using namespace vcat;
using vcat::bench::ReportPair;

namespace {

// The large import is four times the small one, the ratio the pair is expected to show.
constexpr int kSmall = 5000;
constexpr int kLarge = 20000;
// Account codes: a category with accounts takes the first 1 to 4 of them.
const char *const kCodes[] = {"1001", "1002", "100201", "1122"};

void Fail(const QString &what)
{
    std::fprintf(stderr, "bench_import: %s\n", qPrintable(what));
    // Exits the whole benchmark process, not only the current case.
    std::exit(1);
}

// Category i: a two-character sign, a name of its own, type i % 5 with 1 to 4 accounts.
std::shared_ptr<data::SqlDatabase> Source(const QString &url, int categories)
{
    auto db = ledger::CreateDemoLedger(url, ledger::DemoKind::Empty);
    db->BeginTrans();
    for (int i = 0; i < categories; ++i) {
        // Two characters from i: the first steps every 150 categories, the second cycles within
        // them; i=301 gives 0x4E02 then 0x5001.
        const QString sign = QString(QChar(0x4E00 + i / 150)) + QChar(0x5000 + i % 150);
        db->Execute(QStringLiteral("insert into dsign (csign, isignseq, ctext, itype) values (?,?,?,?)"),
                    {sign, i + 1, QStringLiteral("类别%1").arg(i, 5, 10, QLatin1Char('0')), i % 5});
        // Type 0 categories get no codes; others get i % 4 + 1: i=7 (type 2) gets four codes, i=4
        // (type 4) gets one.
        for (int c = 0; i % 5 != 0 && c <= i % 4; ++c)
            db->Execute(QStringLiteral("insert into dsigns (csign, ccode) values (?,?)"),
                        {sign, QString::fromLatin1(kCodes[c])});
    }
    db->CommitTrans();
    return db;
}

double ChildCpuMs()
{
    rusage usage{};
    // RUSAGE_CHILDREN only sums terminated, waited-for children, so the before/after difference
    // holds the import's time once it has been reaped.
    getrusage(RUSAGE_CHILDREN, &usage);
    // Seconds times 1000 plus microseconds over 1000, user and system time together.
    return (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1000.0
           + (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1000.0;
}

struct ImportLedgers {
    QString small;
    QString large;
    QString target;
    // Keeps both source databases open for as long as the benchmarks run.
    std::vector<std::shared_ptr<data::SqlDatabase>> held;
    std::shared_ptr<data::SqlDatabase> targetDb;

    // Given to ReportPair as the step between rounds, so every import lands in an empty target and
    // the count check below holds.
    void Empty()
    {
        for (const char *table : {"dsigns", "dsign", "dsign_history"})
            targetDb->Execute(QStringLiteral("delete from %1").arg(QLatin1String(table)));
    }

    // CPU milliseconds of one import into the emptied target; every category must come in.
    bench::Measure Import(const QString &from, int categories)
    {
        return [this, from, categories] {
            const double before = ChildCpuMs();
            const bench::ChildRun run = bench::RunChild(QStringLiteral(VCATSET_EXE),
                                                        {QStringLiteral("import"), QStringLiteral("--from"), from,
                                                         QStringLiteral("--ledger"), target});
            const double spent = ChildCpuMs() - before;
            // Counted after the child exits; a wrong count or a non-zero exit ends the run through
            // Fail.
            const int stored = targetDb->QueryValue(QStringLiteral("select count(*) from dsign")).toInt();
            if (run.exitCode != 0 || stored != categories)
                Fail(QStringLiteral("import of %1 gave exit %2, %3 stored").arg(categories).arg(run.exitCode).arg(stored));
            return spent;
        };
    }
};

void ImportAgainstQuarter(benchmark::State &state, ImportLedgers *l)
{
    // The 20k import is the subject and the 5k import the floor, three rounds each, reported in
    // cpu_ms.
    ReportPair(state, 3, l->Import(l->large, kLarge), l->Import(l->small, kSmall), [l] { l->Empty(); },
               "cpu_ms");
    state.counters["categories"] = kLarge;
}

void Register(const QString &engine, ImportLedgers &l)
{
    benchmark::RegisterBenchmark(("ImportCategories/" + engine.toStdString() + "/20k-vs-5k").c_str(),
                                 ImportAgainstQuarter, &l)
        ->Iterations(1)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
}

ImportLedgers Make(const std::function<QString(const QString &)> &url)
{
    ImportLedgers l;
    l.small = url(QStringLiteral("import_5k"));
    l.large = url(QStringLiteral("import_20k"));
    l.target = url(QStringLiteral("import_target"));
    l.held.push_back(Source(l.small, kSmall));
    l.held.push_back(Source(l.large, kLarge));
    l.targetDb = ledger::CreateDemoLedger(l.target, ledger::DemoKind::Empty);
    return l;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    QTemporaryDir folder;
    std::vector<ImportLedgers> ledgers;
    // Register keeps a pointer to ledgers.back(); reserving room for both engines keeps the first
    // element from moving when the second is pushed.
    ledgers.reserve(2);
    ledgers.push_back(Make([&folder](const QString &name) { return QDir(folder.path()).filePath(name + ".db"); }));
    Register(QStringLiteral("sqlite"), ledgers.back());
    const QString server = qEnvironmentVariable("VCAT_TEST_PG_URL");
    if (server.isEmpty()) {
        std::fprintf(stderr, "vcat_bench_import: VCAT_TEST_PG_URL not set, PostgreSQL skipped\n");
    } else {
        ledgers.push_back(Make([&server](const QString &name) {
            QUrl pg(server);
            // The process id in the database name keeps parallel runs from sharing a target or
            // source database.
            pg.setPath(QStringLiteral("/vcat_bench_%1_%2").arg(name).arg(QCoreApplication::applicationPid()));
            return pg.toString();
        }));
        Register(QStringLiteral("postgres"), ledgers.back());
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // The connections close while Qt SQL is still there.
    ledgers.clear();
    return 0;
}
