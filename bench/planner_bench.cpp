// Recomputing a 50-group plan after an edit, against the least the planner
// could do: one computeSeries for every string of that plan, measured in
// the same samples. A recomputation
// runs after each keystroke in the planner, so it has to stay well under a
// frame (16 ms).
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>
#include <utility>
#include <vector>

#include "bench/core_bench.h"
#include "core/planner/plan.h"
#include "core/planner/plan_result.h"
#include "core/resistors/drawer.h"
#include "core/shared/module1.h"
#include "core/shared/numtext.h"

namespace {

Plan fiftyGroups()
{
    Plan plan;
    plan.supply = {SupplyKind::Adapter, "12", "2000", ""};
    const auto colours = ledColours();
    for (int i = 0; i < 50; ++i) {
        Group g;
        g.name = "Gruppo " + std::to_string(i + 1);
        g.colour = colours[static_cast<std::size_t>(i) % (colours.size() - 1)].colour;  // Altro needs a typed Vf
        g.currentMa = std::to_string(10 + i % 16);
        g.count = std::to_string(1 + i % 12);
        if (i % 4 == 0)
            g.perString = "2";
        plan.groups.push_back(g);
    }
    return plan;
}

// The calculator's inputs for every string the plan wires, as the planner
// would hand them over: volts, amperes and a whole count.
std::vector<SeriesInput> everyString(const Plan& plan)
{
    const PlanResult result = computePlan(plan, ",");
    std::vector<SeriesInput> inputs;
    for (std::size_t i = 0; i < plan.groups.size(); ++i) {
        const GroupResult& g = result.groups[i];
        const std::string amps = signedText(readNumber(plan.groups[i].currentMa) / 1000);
        for (const StringResult& s : g.kinds)
            for (int n = 0; n < s.count; ++n)
                inputs.push_back({plan.supply.voltage, signedText(g.forwardVolts), amps, std::to_string(s.leds)});
    }
    return inputs;
}

using Clock = std::chrono::steady_clock;

double seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

// Each sample runs the edit, then times the measured work and then its
// reference, so that both see the same machine; the benchmark's own time is
// the measured one. Gives the mean milliseconds of each.
template <class Edit, class Measured, class Reference>
std::pair<double, double> timeInPairs(benchmark::State& state, Edit edit, Measured measured, Reference reference)
{
    double first = 0;
    double second = 0;
    for (auto _ : state) {
        edit();
        const auto start = Clock::now();
        measured();
        const auto between = Clock::now();
        reference();
        const auto end = Clock::now();
        state.SetIterationTime(seconds(between - start));
        first += seconds(between - start);
        second += seconds(end - between);
    }
    const double n = static_cast<double>(state.iterations());
    return {first / n * 1e3, second / n * 1e3};
}

void plannerRecompute50(benchmark::State& state)
{
    Module1::startupFill();
    Plan plan = fiftyGroups();
    const std::vector<SeriesInput> strings = everyString(plan);
    std::string& edited = plan.groups[25].count;
    const auto [recompute, reference] = timeInPairs(
        state, [&] { edited = edited == "7" ? "8" : "7"; },
        [&] { benchmark::DoNotOptimize(computePlan(plan, ",")); },
        [&] {
            for (const SeriesInput& input : strings)
                benchmark::DoNotOptimize(computeSeries(input, ","));
        });
    state.counters["recompute_ms"] = recompute;
    state.counters["computeSeriesPerString_ms"] = reference;
    state.counters["ratio"] = reference > 0 ? recompute / reference : 0;
    state.counters["strings"] = static_cast<double>(strings.size());
}

// The file's limit of 500 groups as a scene runs: a fifth of them
// ready-made parts, most lit only in some phases and dimmed in one, a tenth
// on a step-down rail.
Plan sceneAtTheLimit(bool cycle)
{
    Plan plan;
    plan.supply = {SupplyKind::Adapter, "12", "10000", ""};
    if (cycle)
        plan.rails = {{RailKind::StepDown, "5", "85"}};
    const auto colours = ledColours();
    const auto presets = partPresets();
    for (int i = 0; i < 500; ++i) {
        Group g;
        if (cycle && i % 5 == 4) {
            g = presetGroup(presets[static_cast<std::size_t>(i / 5) % presets.size()]);
        } else {
            g.colour = colours[static_cast<std::size_t>(i) % (colours.size() - 1)].colour;
            g.currentMa = std::to_string(10 + i % 16);
            g.count = std::to_string(1 + i % 12);
        }
        g.name = "Gruppo " + std::to_string(i + 1);
        if (cycle && i % 3 != 0) {
            g.always = false;
            g.phases = {{true, "100"}, {i % 2 == 0, "100"}, {true, "30"}, {i % 2 == 1, "100"}};
        }
        if (cycle && i % 10 == 7 && g.kind == GroupKind::LedResistor)
            g.rail = 0;
        plan.groups.push_back(g);
    }
    return plan;
}

// An edit of a 500-group scene with phases, parts and a rail, against the
// same 500 groups as plain LEDs lit all the time: what the cycle costs.
void plannerRecompute500Scene(benchmark::State& state)
{
    Module1::startupFill();
    Plan scene = sceneAtTheLimit(true);
    Plan plain = sceneAtTheLimit(false);
    const auto [recompute, reference] = timeInPairs(
        state,
        [&] {
            for (Plan* p : {&scene, &plain}) {
                std::string& edited = p->groups[250].currentMa;
                edited = edited == "15" ? "16" : "15";
            }
        },
        [&] { benchmark::DoNotOptimize(computePlan(scene, ",")); },
        [&] { benchmark::DoNotOptimize(computePlan(plain, ",")); });
    state.counters["recompute_ms"] = recompute;
    state.counters["plainPlan_ms"] = reference;
}

// The same scene as it runs on the evening: on a 12 V lead battery, so that
// every string is also worked out at the battery's fresh and empty voltage
// and the evening's discharge is followed to its end, with a wire to every
// group. Set against the scene on an adapter without wires.
void plannerRecompute500Evening(benchmark::State& state)
{
    Module1::startupFill();
    Plan evening = sceneAtTheLimit(true);
    evening.supply = {SupplyKind::Battery, "12", "", "7000", Chemistry::Lead};
    const auto wires = wirePresets();
    for (std::size_t i = 0; i < evening.groups.size(); ++i) {
        evening.groups[i].wireLengthM = std::to_string(1 + i % 5);
        evening.groups[i].wireSection = std::string(wires[4 + i % 3].text);
    }
    Plan plain = sceneAtTheLimit(true);
    const auto [recompute, reference] = timeInPairs(
        state,
        [&] {
            for (Plan* p : {&evening, &plain}) {
                std::string& edited = p->groups[250].currentMa;
                edited = edited == "15" ? "16" : "15";
            }
        },
        [&] { benchmark::DoNotOptimize(computePlan(evening, ",")); },
        [&] { benchmark::DoNotOptimize(computePlan(plain, ",")); });
    state.counters["recompute_ms"] = recompute;
    state.counters["adapterNoWires_ms"] = reference;
}

// The drawer's choice for every string of the 500-group scene from an E24
// drawer of 121 values, each string alone, in pairs in series and in
// parallel, beside recomputing the scene itself: it runs after each edit
// too, so it should cost about what the recompute does.
void drawerChoice500(benchmark::State& state)
{
    Module1::startupFill();
    Plan plan = sceneAtTheLimit(true);
    const std::vector<DrawerEntry> drawer = assortmentEntries(Assortment::E24);
    PlanResult result = computePlan(plan, ",");
    const auto [choice, reference] = timeInPairs(
        state, [] {}, [&] { benchmark::DoNotOptimize(chooseForPlan(plan, result, drawer, ",")); },
        [&] { benchmark::DoNotOptimize(computePlan(plan, ",")); });
    state.counters["choice_ms"] = choice;
    state.counters["recompute_ms"] = reference;
}

}  // namespace

BENCHMARK(drawerChoice500)
    ->UseManualTime()
    ->Repetitions(5)
    ->ReportAggregatesOnly()
    ->Unit(benchmark::kMillisecond);

BENCHMARK(plannerRecompute500Evening)
    ->UseManualTime()
    ->Repetitions(5)
    ->ReportAggregatesOnly()
    ->Unit(benchmark::kMillisecond);

BENCHMARK(plannerRecompute500Scene)
    ->UseManualTime()
    ->Repetitions(5)
    ->ReportAggregatesOnly()
    ->Unit(benchmark::kMillisecond);

BENCHMARK(plannerRecompute50)
    ->UseManualTime()
    ->Repetitions(5)
    ->ReportAggregatesOnly()
    ->Unit(benchmark::kMillisecond);

namespace {

// A figure of the planner's core: the benchmark's two counters' medians,
// the one measured and the one it is set against.
Figure counterFigure(const char* name, const std::map<std::string, double>& medians, const std::string& measured,
                     const std::string& reference)
{
    Figure f{name, "-", "ms", Goal::AtMost, 16, {}, {}};
    const auto m = medians.find(measured);
    const auto r = medians.find(reference);
    if (m == medians.end() || r == medians.end())
        f.failure = "the benchmark did not run";
    else
        f.pairs.push_back({m->second, r->second});
    return f;
}

}  // namespace

Figure sceneFigure(const std::map<std::string, double>& medians)
{
    return counterFigure("planner, 500-group scene (phases, parts, rail) after an edit", medians,
                         "plannerRecompute500Scene/recompute_ms", "plannerRecompute500Scene/plainPlan_ms");
}

Figure eveningFigure(const std::map<std::string, double>& medians)
{
    return counterFigure("planner, 500-group scene on a battery with wires (ranges, wires, evening) after an edit",
                         medians, "plannerRecompute500Evening/recompute_ms",
                         "plannerRecompute500Evening/adapterNoWires_ms");
}

Figure plannerFigure(const std::map<std::string, double>& medians)
{
    return counterFigure("planner, 50 groups after an edit", medians, "plannerRecompute50/recompute_ms",
                         "plannerRecompute50/computeSeriesPerString_ms");
}
