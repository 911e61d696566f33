#include "bench/summary.h"

#include <array>
#include <cstdio>
#include <optional>
#include <ostream>
#include <string_view>

namespace {

enum class Goal { RatioAtMost, MillisecondsAtMost, NanosecondsBelow, ExtraMegabytesAtMost };

// A benchmark's median time, or one of its counters.
struct Quantity {
    std::string_view benchmark;
    std::string_view counter;  // empty: the median time, in seconds
};

struct Figure {
    std::string_view label;
    Quantity measured;
    Quantity reference;
    Goal goal;
    double limit;
};

// Times taken in pairs (the program, then its reference, in each sample)
// are counters in milliseconds.
constexpr std::array<Figure, 6> figures = {{
    {"start-up to the first frame", {"startUp", "calculator_ms"}, {"startUp", "emptyWindow_ms"}, Goal::RatioAtMost, 1.3},
    {"opening the table window", {"openTable", "Form2_ms"}, {"openTable", "emptyWindow_ms"}, Goal::MillisecondsAtMost, 15},
    {"click on a cell to repainted drawing", {"clickCell", "click_ms"}, {"clickCell", "repaintOnly_ms"},
     Goal::MillisecondsAtMost, 2},
    {"computeSeries, opening values", {"computeSeries/default", ""}, {"readAndScan/default", ""}, Goal::NanosecondsBelow,
     1000},
    {"computeSeries, no match", {"computeSeries/no_match", ""}, {"readAndScan/no_match", ""}, Goal::NanosecondsBelow,
     1000},
    {"peak memory, all three windows", {"startUp", "allWindows_MB"}, {"startUp", "emptyWindow_MB"},
     Goal::ExtraMegabytesAtMost, 6},
}};

// Every value in the table is held in its goal's unit.
std::string amount(double value, const Figure& f)
{
    char text[32];
    switch (f.goal) {
    case Goal::ExtraMegabytesAtMost: std::snprintf(text, sizeof text, "%.1f MB", value); break;
    case Goal::NanosecondsBelow: std::snprintf(text, sizeof text, "%.0f ns", value); break;
    default: std::snprintf(text, sizeof text, "%.2f ms", value); break;
    }
    return text;
}

std::string goalText(const Figure& f)
{
    char text[48];
    switch (f.goal) {
    case Goal::RatioAtMost: std::snprintf(text, sizeof text, "ratio <= %.1f", f.limit); break;
    case Goal::MillisecondsAtMost: std::snprintf(text, sizeof text, "median <= %.0f ms", f.limit); break;
    case Goal::NanosecondsBelow: std::snprintf(text, sizeof text, "< %.0f ns", f.limit); break;
    case Goal::ExtraMegabytesAtMost: std::snprintf(text, sizeof text, "<= %.0f MB more", f.limit); break;
    }
    return text;
}

bool met(const Figure& f, double measured, double reference)
{
    switch (f.goal) {
    case Goal::RatioAtMost: return measured <= f.limit * reference;
    case Goal::MillisecondsAtMost: return measured <= f.limit;
    case Goal::NanosecondsBelow: return measured < f.limit;
    case Goal::ExtraMegabytesAtMost: return measured - reference <= f.limit;
    }
    return false;
}

std::optional<double> value(const SummaryReporter::Medians& medians, const Quantity& q, Goal goal)
{
    const auto median = medians.find(std::string(q.benchmark));
    if (median == medians.end())
        return std::nullopt;
    if (q.counter.empty())
        return median->second.seconds * (goal == Goal::NanosecondsBelow ? 1e9 : 1e3);
    const auto counter = median->second.counters.find(std::string(q.counter));
    if (counter == median->second.counters.end())
        return std::nullopt;
    return counter->second;
}

}  // namespace

void SummaryReporter::ReportRuns(const std::vector<Run>& reports)
{
    ConsoleReporter::ReportRuns(reports);
    for (const auto& run : reports) {
        if (run.run_type != Run::RT_Aggregate || run.aggregate_name != "median" || run.error_occurred)
            continue;
        Median& median = medians[run.run_name.function_name];
        median.seconds = run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit);
        for (const auto& [name, counter] : run.counters)
            median.counters[name] = counter.value;
    }
}

bool SummaryReporter::printSummary(std::ostream& out) const
{
    bool complete = true;
    char line[160];
    std::snprintf(line, sizeof line, "\n%-38s %12s %12s %7s  %-18s %s\n", "figure (medians)", "measured", "reference",
                  "ratio", "goal", "");
    out << line;
    for (const auto& f : figures) {
        const auto a = value(medians, f.measured, f.goal), b = value(medians, f.reference, f.goal);
        if (!a || !b) {
            std::snprintf(line, sizeof line, "%-38s %12s\n", std::string(f.label).c_str(), "not measured");
            out << line;
            complete = false;
            continue;
        }
        std::snprintf(line, sizeof line, "%-38s %12s %12s %7.2f  %-18s %s\n", std::string(f.label).c_str(),
                      amount(*a, f).c_str(), amount(*b, f).c_str(), *b > 0 ? *a / *b : 0.0, goalText(f).c_str(),
                      met(f, *a, *b) ? "met" : "NOT MET");
        out << line;
    }
    return complete;
}
