#include "bench/summary.h"

#include <algorithm>
#include <cstdio>
#include <ostream>

namespace {

struct Spread {
    double median = 0, min = 0, max = 0;
};

Spread spread(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    const double median = n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
    return {median, values.front(), values.back()};
}

// Memory is compared by what the program adds, times by ratio.
bool byDifference(const Figure& f) { return f.unit == "MB"; }

std::vector<double> comparisons(const Figure& f)
{
    std::vector<double> out;
    for (const auto& p : f.pairs)
        out.push_back(byDifference(f) ? p.measured - p.reference : p.measured / p.reference);
    return out;
}

std::string amount(double value, const std::string& unit)
{
    char text[32];
    std::snprintf(text, sizeof text, unit == "ms" ? "%.2f %s" : unit == "MB" ? "%.1f %s" : "%.0f %s", value,
                  unit.c_str());
    return text;
}

std::string goalText(const Figure& f)
{
    char text[48];
    switch (f.goal) {
    case Goal::Ratio: std::snprintf(text, sizeof text, "ratio <= %.2f", f.limit); break;
    case Goal::ExtraMegabytes: std::snprintf(text, sizeof text, "<= +%.1f MB", f.limit); break;
    case Goal::AtMost: std::snprintf(text, sizeof text, "<= %s", amount(f.limit, f.unit).c_str()); break;
    case Goal::None: std::snprintf(text, sizeof text, "-"); break;
    }
    return text;
}

bool met(const Figure& f, double measured, double comparison)
{
    switch (f.goal) {
    case Goal::Ratio: return comparison <= f.limit;
    case Goal::ExtraMegabytes: return comparison <= f.limit;
    case Goal::AtMost: return measured <= f.limit;
    case Goal::None: break;
    }
    return true;
}

}  // namespace

bool printSummary(std::ostream& out, const std::vector<Figure>& figures)
{
    bool complete = true;
    char line[256];
    std::snprintf(line, sizeof line, "\n%-44s %-9s %10s %10s %22s  %-16s %s\n", "figure", "platform", "measured",
                  "reference", "ratio or +MB [min-max]", "goal", "verdict");
    out << line;
    for (const auto& f : figures) {
        if (!f.failure.empty() || f.pairs.empty()) {
            std::snprintf(line, sizeof line, "%-44s %-9s not measured: %s\n", f.label.c_str(), f.platform.c_str(),
                          f.failure.empty() ? "no samples" : f.failure.c_str());
            out << line;
            complete = false;
            continue;
        }
        std::vector<double> measured, reference;
        for (const auto& p : f.pairs) {
            measured.push_back(p.measured);
            reference.push_back(p.reference);
        }
        const Spread m = spread(measured), r = spread(reference), c = spread(comparisons(f));
        char comparison[48];
        std::snprintf(comparison, sizeof comparison, byDifference(f) ? "%+.1f [%+.1f..%+.1f]" : "%.2f [%.2f-%.2f]",
                      c.median, c.min, c.max);
        const char* verdict = f.goal == Goal::None ? "" : met(f, m.median, c.median) ? "met" : "NOT MET";
        std::snprintf(line, sizeof line, "%-44s %-9s %10s %10s %22s  %-16s %s\n", f.label.c_str(), f.platform.c_str(),
                      amount(m.median, f.unit).c_str(), amount(r.median, f.unit).c_str(), comparison,
                      goalText(f).c_str(), verdict);
        out << line;
    }
    return complete;
}

void MedianReporter::ReportRuns(const std::vector<Run>& reports)
{
    ConsoleReporter::ReportRuns(reports);
    for (const auto& run : reports)
        if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median" && !run.error_occurred) {
            nanoseconds[run.run_name.function_name] =
                run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit) * 1e9;
            for (const auto& [counter, value] : run.counters)
                nanoseconds[run.run_name.function_name + "/" + counter] = value;
        }
}

Figure pairedFigure(const char* label, const std::string& platform, double limit,
                    const std::map<std::string, double>& medians, const std::string& name)
{
    Figure f{label, platform, "ms", limit > 0 ? Goal::AtMost : Goal::None, limit, {}, {}};
    const auto m = medians.find(name + "/measured_ms");
    const auto r = medians.find(name + "/oneGroup_ms");
    if (m == medians.end() || r == medians.end())
        f.failure = "the benchmark did not run";
    else
        f.pairs.push_back({m->second, r->second});
    return f;
}
