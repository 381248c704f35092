#pragma once

#include "BenchLedgers.h"

#include <benchmark/benchmark.h>

namespace vcat::bench {

// Registers a benchmark that measures a subject against its floor in one iteration.
inline void Pair(const char *name, void (*fn)(benchmark::State &, EngineLedgers), const EngineLedgers &e)
{
    benchmark::RegisterBenchmark(name, fn, e)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
}

void RegisterCategoryStore(const EngineLedgers &e);
void RegisterEditorOpen(const EngineLedgers &e);
void RegisterProcesses(const EngineLedgers &e);

} // namespace vcat::bench
