/*
 * Times the sketch export and the program build for each board, then turns the medians into one
 * figure per board. Registration must come before the benchmark run and the figures after it. Both
 * walk the same board list and get their names from one helper, which is what ties a median to its
 * board.
 */
#include "bench/controller_bench.h"

#include <benchmark/benchmark.h>

#include "core/controller/program.h"
#include "core/controller/sketch.h"
#include "testsupport/controllerplans.h"

namespace {

constexpr double exportGoalMs = 100;

std::string key(const char* what, const controller::BoardInfo& board)
{
    return std::string(what) + "/" + controller::sketchName(board.name);
}

void exportLargest(benchmark::State& state, controller::Board board)
{
    // Made before the loop, so preparing the input is not timed.
    const controller::ControllerInput in = largestInput(board);
    for (auto _ : state) {
        // Rebuilt in every pass, so this time includes the floor and the difference is the cost of
        // the text.
        const controller::Program p = controller::buildProgram(in, ",");
        benchmark::DoNotOptimize(controller::exportSketch(in, p, in.name));
    }
}

void programOnly(benchmark::State& state, controller::Board board)
{
    const controller::ControllerInput in = largestInput(board);
    for (auto _ : state)
        benchmark::DoNotOptimize(controller::buildProgram(in, ","));
}

}  // namespace

void registerControllerBenchmarks()
{
    for (const controller::BoardInfo& b : controller::boards()) {
        benchmark::RegisterBenchmark(key("exportSketch", b).c_str(), exportLargest, b.board)
            ->Repetitions(5)
            ->ReportAggregatesOnly();
        benchmark::RegisterBenchmark(key("buildProgram", b).c_str(), programOnly, b.board)
            ->Repetitions(5)
            ->ReportAggregatesOnly();
    }
}

std::vector<Figure> controllerFigures(const std::map<std::string, double>& medians)
{
    std::vector<Figure> out;
    for (const controller::BoardInfo& b : controller::boards()) {
        Figure f{"exporting the largest sketch, " + std::string(b.name) + " (program alone beside)", "-", "ms",
                 Goal::AtMost, exportGoalMs, {}, {}};
        const auto measured = medians.find(key("exportSketch", b));
        const auto floor = medians.find(key("buildProgram", b));
        // A filtered run may lack either median; the board still gets its figure, marked as
        // failed. Otherwise nanoseconds become milliseconds: 50,000,000 gives 50.
        if (measured == medians.end() || floor == medians.end())
            f.failure = "the benchmark did not run";
        else
            f.pairs.push_back({measured->second / 1e6, floor->second / 1e6});
        out.push_back(f);
    }
    return out;
}
