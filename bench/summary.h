#pragma once

#include <benchmark/benchmark.h>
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
