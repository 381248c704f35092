// Whole programs against floor programs, start to exit as a user feels it: `vcatset list`
// against a Qt Core program printing the same lines; the editor opened, shown and closed by
// the host program against a bare dialog filled from one select; the editor's peak memory.
#include "BenchRegistry.h"
#include "ChildProcess.h"
#include "PairRounds.h"

namespace vcat::bench {
namespace {

// Both windows stay this long before they are closed, so both reach their settled size.
const QString kShownMs = QStringLiteral("400");

// Runs of a few tens of milliseconds: enough rounds that one slow start does not move the median.
constexpr int kStartRounds = 30;

void ListCommand(benchmark::State &state, EngineLedgers e)
{
    const QString url = e.Wide().Url();
    ReportPair(state, kStartRounds,
               [url] { return RunChild(QStringLiteral(VCATSET_EXE), {QStringLiteral("list"), QStringLiteral("--ledger"), url}).wallMs; },
               [url] { return RunChild(QStringLiteral(VCAT_BENCH_FLOOR_LIST), {url}).wallMs; });
}

// Closed at the first tick after the window is up: start-up, load and first show.
void EditorStart(benchmark::State &state, EngineLedgers e)
{
    const QString url = e.Wide().Url();
    const QStringList offscreen{QStringLiteral("QT_QPA_PLATFORM=offscreen")};
    ReportPair(
        state, kStartRounds,
        [url, offscreen] {
            return RunChild(QStringLiteral(VCATSET_EXE), {QStringLiteral("--ledger"), url},
                            offscreen + QStringList{QStringLiteral("VCAT_AUTOCLOSE_MS=1")})
                .wallMs;
        },
        [url, offscreen] {
            return RunChild(QStringLiteral(VCAT_BENCH_FLOOR), {QStringLiteral("dialog"), url, QStringLiteral("1")}, offscreen)
                .wallMs;
        });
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
    Pair(("EditorStart/" + name + "/1000").c_str(), EditorStart, e);
    Pair(("PeakMemory/" + name + "/200x1M").c_str(), PeakMemory, e);
}

} // namespace vcat::bench
