#pragma once

#include <benchmark/benchmark.h>

// Registers the benchmarks with Google Benchmark. `repetitions` is how many
// samples each window figure takes its median over.
void registerCoreBenchmarks();
void registerWindowBenchmarks(int repetitions);
void registerChildBenchmarks(int repetitions);

// Closes the windows the window benchmarks left open.
void closeBenchmarkWindows();

// A figure whose every sample is one timed action, reported as the median of
// `repetitions` samples in milliseconds.
inline void perSample(benchmark::internal::Benchmark* b, int repetitions)
{
    b->UseManualTime()->Iterations(1)->Repetitions(repetitions)->ReportAggregatesOnly()->Unit(benchmark::kMillisecond);
}
