/*
 * Runs the benchmark pairs once per engine: SQLite always, in a temporary folder, and PostgreSQL
 * only when VCAT_TEST_PG_URL is set. Each engine registers the category store, editor open and
 * whole-process pairs before everything runs.
 */
#include "BenchRegistry.h"

#include <QApplication>
#include <QTemporaryDir>

#include <cstdio>

using namespace vcat::bench;

int main(int argc, char *argv[])
{
    // The editor's windows need a platform; nothing is shown on a screen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    QTemporaryDir folder;
    QList<EngineLedgers> engines{{QStringLiteral("sqlite"), folder.path()}};
    const QString server = qEnvironmentVariable("VCAT_TEST_PG_URL");
    if (server.isEmpty())
        std::fprintf(stderr, "vcat_bench: VCAT_TEST_PG_URL not set, PostgreSQL skipped\n");
    else
        engines.append({QStringLiteral("postgres"), server});
    for (const EngineLedgers &e : engines) {
        RegisterCategoryStore(e);
        RegisterEditorOpen(e);
        RegisterProcesses(e);
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // Dropped after the run, while the temporary folder and the application still exist.
    DropLedgers();
    return 0;
}
