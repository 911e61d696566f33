#include <benchmark/benchmark.h>

#include <array>
#include <string>
#include <string_view>

#include "bench/core_bench.h"
#include "core/core.h"

namespace {

struct Case {
    const char* name;
    SeriesInput input;
};
// The calculator's opening values match 27 Ohm; a current of 0.1 uA asks for
// 100 MOhm, beyond the table, so the scan runs through every value and finds
// nothing.
const std::array<Case, 2> cases = {{
    {"default", {"12", "3.2", "0.320", "1"}},
    {"no_match", {"12", "2", "0.0000001", "1"}},
}};

void computeSeriesCall(benchmark::State& state, const SeriesInput& input)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(computeSeries(input, "."));
}

// The floor of computeSeries: the four reads and one plain pass over the 96
// values. What it costs beyond this is writing its texts.
void readAndScan(benchmark::State& state, const SeriesInput& input)
{
    for (auto _ : state) {
        const double r = (readNumber(input.valim) - floorWhole(readNumber(input.nled)) * readNumber(input.vled)) /
                         readNumber(input.aled);
        double best = 0;
        for (const double v : Module1::values)
            if (v - v * 0.1 < r && r <= v + v * 0.1)
                best = v;
        benchmark::DoNotOptimize(best);
    }
}

}  // namespace

void registerCoreBenchmarks()
{
    for (const auto& c : cases) {
        benchmark::RegisterBenchmark((std::string("computeSeries/") + c.name).c_str(), computeSeriesCall, c.input)
            ->Repetitions(5)
            ->ReportAggregatesOnly();
        benchmark::RegisterBenchmark((std::string("readAndScan/") + c.name).c_str(), readAndScan, c.input)
            ->Repetitions(5)
            ->ReportAggregatesOnly();
    }
}

std::vector<Figure> coreFigures(const std::map<std::string, double>& medians)
{
    std::vector<Figure> out;
    for (const auto& c : cases) {
        const bool opening = std::string_view(c.name) == "default";
        Figure f{std::string("computeSeries, ") + (opening ? "opening values" : "no match") + " (floor beside)",
                 "-", "ns", opening ? Goal::AtMost : Goal::None, 400, {}, {}};
        const auto measured = medians.find(std::string("computeSeries/") + c.name);
        const auto floor = medians.find(std::string("readAndScan/") + c.name);
        if (measured == medians.end() || floor == medians.end())
            f.failure = "the benchmark did not run";
        else
            f.pairs.push_back({measured->second, floor->second});
        out.push_back(f);
    }
    return out;
}
