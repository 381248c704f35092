#pragma once

#include <benchmark/benchmark.h>

#include <functional>

namespace vcat::bench {

// One figure of a round: wall milliseconds, or what a measure gives (e.g. peak memory).
using Measure = std::function<double()>;

// Wall milliseconds of one call.
Measure Timed(std::function<void()> work);

struct PairResult {
    double subject = 0; // median
    double floor = 0;   // median
    int rounds = 0;
    double Ratio() const { return floor > 0 ? subject / floor : 0; }
};

// Subject and floor, each measured rounds times, alternating which goes first so that neither
// always meets the other's leftovers; settle runs before every measurement, untimed.
PairResult RunPair(int rounds, const Measure &subject, const Measure &floor,
                   const std::function<void()> &settle = {});

// Runs the pair as the benchmark's only iteration and reports medians and ratio as counters;
// unit names the figure ("ms", "MiB").
void ReportPair(benchmark::State &state, int rounds, const Measure &subject, const Measure &floor,
                const std::function<void()> &settle = {}, const char *unit = "ms");

} // namespace vcat::bench
