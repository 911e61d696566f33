// Salva PDF of a plan at the file's limit of 500 groups, in the program's
// own process on Qt's offscreen platform (no display is involved in writing
// a PDF): the shopping list made and every page laid out, drawn and written
// to a file, as the window's command does once its dialog has answered.
// Two plans: varied LEDs on a 12 V adapter (over 50 pages), and
// the scene as it runs on an evening (phases, ready-made parts, a rail, a
// battery and a wire to every group), which adds the cycle's and the
// controller's tables. Each is set against the same plan with its first
// group alone, in pairs, and printed in the harness's summary.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QFileInfo>
#include <QTemporaryDir>
#include <array>
#include <iostream>
#include <string>

#include "bench/summary.h"
#include "core/planner/plan.h"
#include "ui/planner/planpage.h"

namespace {

// A scene as a user with many lights would type it (the window harness's
// groups, on an adapter): every colour, currents from 5 to 30 mA and a few above, counts from
// 1 to 40, some strings and forward voltages typed, a few groups that cannot
// be lit on 12 V.
Plan variedPlan(int groups)
{
    static const std::array<const char*, 8> places = {
        "stella cometa", "capanna", "pastori", "case del borgo", "ruscello", "fuochi", "osteria", "mulino",
    };
    Plan plan;
    plan.supply = {SupplyKind::Adapter, "12", "2000", ""};
    const auto colours = ledColours();
    for (int i = 0; i < groups; ++i) {
        Group g;
        g.name = "Gruppo " + std::to_string(i + 1) + " " + places[std::size_t(i) % places.size()];
        const LedColourInfo& colour = colours[std::size_t(i) % colours.size()];
        g.colour = colour.colour;
        if (colour.typicalVf.empty())
            g.forwardVoltage = "2.8";
        else if (i % 11 == 3)
            g.forwardVoltage = std::string(colour.typicalVf);
        g.currentMa = std::to_string(i % 50 == 13 ? 35 : 5 + (i * 7) % 26);
        g.count = std::to_string(1 + (i * 13) % 40);
        if (i % 5 == 0)
            g.perString = "2";
        else if (i % 37 == 5)
            g.perString = "9";
        plan.groups.push_back(g);
    }
    return plan;
}

// The varied groups as an evening runs them: a fifth ready-made parts, most
// lit only in some phases, some on a 5 V rail and on a controller's outputs,
// on a 12 V lead battery with a wire to every group.
Plan eveningPlan(int groups)
{
    Plan plan = variedPlan(groups);
    plan.supply = {SupplyKind::Battery, "12", "", "7000", Chemistry::Lead};
    plan.rails = {{RailKind::StepDown, "5", "85"}};
    const auto presets = partPresets();
    const auto wires = wirePresets();
    for (std::size_t i = 0; i < plan.groups.size(); ++i) {
        Group& g = plan.groups[i];
        if (i % 5 == 4) {
            const std::string name = g.name;
            g = presetGroup(presets[(i / 5) % presets.size()]);
            g.name = name;
        }
        if (i % 3 != 0) {
            g.always = false;
            g.phases = {{true, "100"}, {i % 2 == 0, "100"}, {true, "30"}, {i % 2 == 1, "100"}};
            g.output = "D" + std::to_string(2 + i % 12);
            g.outputLimit = OutputLimit::MosfetModule;
        }
        if (i % 10 == 7 && g.kind == GroupKind::LedResistor)
            g.rail = 0;
        g.wireLengthM = std::to_string(1 + i % 5);
        g.wireSection = std::string(wires[4 + i % 3].text);
    }
    return plan;
}


struct Printed {
    Plan plan;
    PlanResult result;
};

Printed printed(Plan plan)
{
    PlanResult result = computePlan(plan, ",");
    return {std::move(plan), std::move(result)};
}

// What Salva PDF does once the path is chosen: the list, the pages, the file.
void savePdf(const Printed& p, const QString& path)
{
    const QString error = savePlanPdf(path, p.plan, p.result, shoppingList(p.plan, p.result, ","), u",",
                                      pageLabel(QStringLiteral("scena.presepio")));
    if (!error.isEmpty())
        std::cerr << "the PDF was not written: " << error.toStdString() << "\n";
}

// In pairs: the plan, then the same plan's first group alone.
template <Plan (*make)(int)>
void pdfOfPlan(benchmark::State& state)
{
    const QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("scena.pdf"));
    const Printed whole = printed(make(500));
    const Printed one = printed(make(1));
    const QString onePath = dir.filePath(QStringLiteral("uno.pdf"));
    timeInPairs(state, [&] { savePdf(whole, path); }, [&] { savePdf(one, onePath); });
    state.counters["bytes"] = static_cast<double>(QFileInfo(path).size());
}

void pdfOfVariedPlan(benchmark::State& state) { pdfOfPlan<variedPlan>(state); }
void pdfOfEveningPlan(benchmark::State& state) { pdfOfPlan<eveningPlan>(state); }

BENCHMARK(pdfOfVariedPlan)->UseManualTime()->Repetitions(5)->ReportAggregatesOnly()->Unit(benchmark::kMillisecond);
BENCHMARK(pdfOfEveningPlan)->UseManualTime()->Repetitions(5)->ReportAggregatesOnly()->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The benchmark's flags are read before Qt sets the desktop's locale,
    // under which "0.001" is not a number to strtod.
    benchmark::Initialize(&argc, argv);
    QApplication app(argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 2;
    MedianReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    const std::vector<Figure> figures = {
        pairedFigure("Salva PDF, 500 varied groups", "offscreen", 100, reporter.medians(), "pdfOfVariedPlan"),
        pairedFigure("Salva PDF, 500 groups on an evening (phases, parts, rail, battery, wires)", "offscreen", 100,
                     reporter.medians(), "pdfOfEveningPlan"),
    };
    std::cout << "Each against the same plan with its first group alone.";
    return printSummary(std::cout, figures) ? 0 : 1;
}
