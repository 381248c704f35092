/*
 * Measures a subject and its floor over several rounds and reports their medians and ratio to
 * Google Benchmark. Timed wraps work so that it returns its wall milliseconds. RunPair alternates
 * which measure goes first each round and runs the optional settle before each one. ReportPair
 * runs RunPair as the single iteration and sets the iteration time to the whole run's duration.
 */
#include "PairRounds.h"

#include <QtGlobal>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

namespace vcat::bench {
namespace {

double Median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    // An even count averages the middle two: 3,1,4,2 sorts to 1,2,3,4, giving 2.5. An empty list
    // gives 0.
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

} // namespace

Measure Timed(std::function<void()> work)
{
    // The work is moved into the closure, so the Measure owns it.
    return [work = std::move(work)] {
        const auto start = std::chrono::steady_clock::now();
        work();
        return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    };
}

PairResult RunPair(int rounds, const Measure &subject, const Measure &floor, const std::function<void()> &settle)
{
    std::vector<double> s;
    std::vector<double> f;
    // settle runs outside m(), so its cost never enters a figure.
    auto one = [&settle](const Measure &m, std::vector<double> &into) {
        if (settle)
            settle();
        into.push_back(m());
    };
    for (int r = 0; r < rounds; ++r) {
        // Even rounds, counted from 0, put the subject first; odd rounds put the floor first.
        if (r % 2 == 0) {
            one(subject, s);
            one(floor, f);
        } else {
            one(floor, f);
            one(subject, s);
        }
    }
    // Every round's pair on stderr, for looking into a median that moves between runs.
    if (qEnvironmentVariableIsSet("VCAT_BENCH_ROUNDS"))
        for (size_t r = 0; r < s.size() && r < f.size(); ++r)
            std::fprintf(stderr, "round %zu: subject %.3f floor %.3f%s\n", r + 1, s[r], f[r],
                         r % 2 == 0 ? " (subject first)" : " (floor first)");
    return {Median(s), Median(f), rounds};
}

void ReportPair(benchmark::State &state, int rounds, const Measure &subject, const Measure &floor,
                const std::function<void()> &settle, const char *unit)
{
    PairResult result;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        result = RunPair(rounds, subject, floor, settle);
        // The manual time covers every round and every settle, not only the measured calls.
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    state.counters[std::string("subject_") + unit] = result.subject;
    state.counters[std::string("floor_") + unit] = result.floor;
    // Ratio is subject over floor, or 0 when the floor's median is 0.
    state.counters["ratio"] = result.Ratio();
    state.counters["rounds"] = result.rounds;
}

} // namespace vcat::bench
