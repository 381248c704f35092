// Whole programs against floor programs: `vcatset list`, and the peak memory of an editor
// opened by the host program against a bare dialog.
#include "BenchRegistry.h"
#include "ChildProcess.h"
#include "PairRounds.h"

namespace vcat::bench {
namespace {

// Both windows stay this long before they are closed, so both reach their settled size.
const QString kShownMs = QStringLiteral("400");

void ListCommand(benchmark::State &state, EngineLedgers e)
{
    const QString url = e.Wide().Url();
    ReportPair(state, 10,
               [url] { return RunChild(QStringLiteral(VCATSET_EXE), {QStringLiteral("list"), QStringLiteral("--ledger"), url}).wallMs; },
               [url] { return RunChild(QStringLiteral(VCAT_BENCH_FLOOR), {QStringLiteral("list"), url}).wallMs; });
}

void PeakMemory(benchmark::State &state, EngineLedgers e)
{
    const QString url = e.Big().Url();
    ReportPair(
        state, 4,
        [url] {
            return PeakMiB(QStringLiteral(VCATSET_EXE),
                           {QStringLiteral("--ledger"), url, QStringLiteral("--entry"), QStringLiteral("showform")},
                           {QStringLiteral("VCAT_AUTOCLOSE_MS=") + kShownMs, QStringLiteral("QT_QPA_PLATFORM=offscreen")});
        },
        [url] {
            return PeakMiB(QStringLiteral(VCAT_BENCH_FLOOR), {QStringLiteral("dialog"), url, kShownMs},
                           {QStringLiteral("QT_QPA_PLATFORM=offscreen")});
        },
        {}, "MiB");
}

} // namespace

void RegisterProcesses(const EngineLedgers &e)
{
    const std::string name = e.engine.toStdString();
    Pair(("ListCommand/" + name + "/1000").c_str(), ListCommand, e);
    Pair(("PeakMemory/" + name + "/200x1M").c_str(), PeakMemory, e);
}

} // namespace vcat::bench
