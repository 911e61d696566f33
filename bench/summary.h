#pragma once

#include <benchmark/benchmark.h>
#include <chrono>
#include <iosfwd>
#include <map>
#include <string>
#include <vector>

// One figure of the summary: the program's value and its reference's, taken
// in pairs in the same run so that a busy machine slows both alike.
struct Pair {
    double measured = 0;
    double reference = 0;
};

enum class Goal {
    Ratio,           // the pairs' median ratio at most the limit
    ExtraMegabytes,  // the pairs' median difference at most the limit
    AtMost,          // the measured median at most the limit, in the figure's unit
    None,            // shown for comparison
};

struct Figure {
    std::string label;
    std::string platform;  // "xcb", "offscreen", or "-" for the core
    std::string unit;      // "ms", "MB" or "ns"
    Goal goal = Goal::None;
    double limit = 0;
    std::vector<Pair> pairs;
    std::string failure;  // why it was not measured, if it was not
};

// Prints the table: per figure the medians of the measured values and of the
// references, the median of the pairs' ratios (or differences) with their
// minimum and maximum (memory by difference), the goal and whether it is met. False if a figure was
// not measured.
bool printSummary(std::ostream& out, const std::vector<Figure>& figures);

// Google Benchmark prints each benchmark alone; this reporter prints as usual
// and keeps every median time, in nanoseconds, by benchmark name, and every
// median counter as it was set, by "name/counter".
class MedianReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& reports) override;
    const std::map<std::string, double>& medians() const { return nanoseconds; }

private:
    std::map<std::string, double> nanoseconds;
};

// One sample of a pair timed in the same iteration: `whole`, the plan's
// work, which is the iteration's time, then `one`, the same with its first
// group alone. Their means go to the counters "measured_ms" and
// "oneGroup_ms", which pairedFigure reads back.
template <class Whole, class One>
void timeInPairs(benchmark::State& state, Whole&& whole, One&& one)
{
    using Clock = std::chrono::steady_clock;
    const auto ms = [](Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); };
    double measured = 0, reference = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        whole();
        const auto between = Clock::now();
        one();
        const auto end = Clock::now();
        state.SetIterationTime(std::chrono::duration<double>(between - start).count());
        measured += ms(between - start);
        reference += ms(end - between);
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["measured_ms"] = measured / n;
    state.counters["oneGroup_ms"] = reference / n;
}

// The figure of benchmark `name`, timed by timeInPairs, in milliseconds:
// judged against `limit` when there is one, else shown.
Figure pairedFigure(const char* label, const std::string& platform, double limit,
                    const std::map<std::string, double>& medians, const std::string& name);
