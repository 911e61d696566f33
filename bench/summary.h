#pragma once

#include <benchmark/benchmark.h>
#include <iosfwd>
#include <map>
#include <string>

// Google Benchmark prints each benchmark alone; the goals are about pairs.
// This reporter prints as usual and keeps every median, and afterwards sets
// each figure against its reference from the same run.
class SummaryReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& reports) override;

    // Prints the table of figures; false if one of them was not measured.
    bool printSummary(std::ostream& out) const;

    struct Median {
        double seconds = 0;
        std::map<std::string, double> counters;
    };
    using Medians = std::map<std::string, Median>;  // by benchmark name

private:
    Medians medians;
};
