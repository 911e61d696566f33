#include <benchmark/benchmark.h>

#include "bench/benchmarks.h"
#include "bench/children.h"

namespace {

// Each sample starts the three children one after the other, so that the
// program and its reference meet the same state of the machine.
void startUp(benchmark::State& state)
{
    for (auto _ : state) {
        const auto empty = launchChild(Child::EmptyWindow);
        const auto calculator = launchChild(Child::Calculator);
        const auto all = launchChild(Child::AllWindows);
        if (!empty || !calculator || !all) {
            state.SkipWithError("a child process failed");
            return;
        }
        state.SetIterationTime(calculator->startSeconds);
        state.counters["calculator_ms"] = calculator->startSeconds * 1e3;
        state.counters["emptyWindow_ms"] = empty->startSeconds * 1e3;
        state.counters["allWindows_MB"] = all->peakBytes / 1e6;
        state.counters["emptyWindow_MB"] = empty->peakBytes / 1e6;
    }
}

}  // namespace

void registerChildBenchmarks(int repetitions)
{
    perSample(benchmark::RegisterBenchmark("startUp", startUp), repetitions);
}
