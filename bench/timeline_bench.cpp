// The cycle shown at the file's limit of 500 groups, each within a frame
// (16 ms): a repaint of the timeline's dock (floated to a whole 1366x700
// window, so that the most rows are in sight) and one frame of Anteprima
// (the moment moved on and the window repainted: 500 lights, the slider and
// the phase named). Also the timeline worked out afresh, as after an edit.
// Each is set against the same plan with its first group alone, in pairs.
//
// The figures are taken on X (Xvfb with openbox, started here and stopped
// after) and on Qt's offscreen platform, each in a run of this program of
// its own: a QApplication takes one platform per process. Given a
// QT_QPA_PLATFORM, it measures on that one alone.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QTest>
#include <array>
#include <cstring>
#include <iostream>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <vector>

#include "bench/summary.h"
#include "bench/xserver.h"
#include "core/controller/timeline.h"
#include "core/planner/plan.h"
#include "ui/planner/plandocument.h"
#include "ui/preview/previewwindow.h"
#include "ui/timeline/timelinepanel.h"

extern char** environ;

namespace {

// The scene as a builder with many lights runs it: every colour, most groups
// lit only in some phases at their own brightness, fires, stars and a comet,
// relays, houses one after the other, on an Arduino Mega's pins where there
// are any and the rest still without.
Plan cyclePlan(int groups)
{
    Plan plan;
    plan.supply = {SupplyKind::Adapter, "12", "20000", ""};
    const auto colours = ledColours();
    const controller::Effect effects[] = {controller::Effect::None, controller::Effect::Fire,
                                          controller::Effect::None, controller::Effect::Stars,
                                          controller::Effect::None, controller::Effect::Comet};
    for (int i = 0; i < groups; ++i) {
        Group g;
        g.name = "Gruppo " + std::to_string(i + 1);
        g.colour = colours[std::size_t(i) % (colours.size() - 1)].colour;
        g.currentMa = "20";
        g.count = std::to_string(1 + i % 6);
        g.always = false;
        g.phases = {{i % 2 == 0, "60"}, {i % 3 != 0, "100"}, {true, std::to_string(20 + i % 80)}, {i % 4 != 1, "40"}};
        g.effect = effects[std::size_t(i) % std::size(effects)];
        if (i % 7 == 3)
            g.offsetSeconds = std::to_string(i % 30);
        if (i % 11 == 5)
            g.outputLimit = OutputLimit::Relay;
        else
            g.outputLimit = OutputLimit::MosfetModule;
        if (i < 12)
            g.output = "D" + std::to_string(2 + i);
        plan.groups.push_back(g);
    }
    plan.board = controller::Board::Mega2560;
    return plan;
}

struct Dock {
    explicit Dock(const Plan& plan) : document(QStringLiteral(","))
    {
        document.reset(plan);
        panel = new TimelinePanel(&document);
        panel->setInSight(true);
        panel->resize(1366, 700);
        panel->show();
        (void)QTest::qWaitForWindowExposed(panel);
    }
    ~Dock() { delete panel; }
    void operator()() { panel->viewport()->repaint(); }
    PlanDocument document;
    TimelinePanel* panel;
};

void timelineRepaint(benchmark::State& state)
{
    Dock whole(cyclePlan(500)), one(cyclePlan(1));
    timeInPairs(state, whole, one);
}

struct Preview {
    explicit Preview(const Plan& plan) : document(QStringLiteral(","))
    {
        document.reset(plan);
        window = new PreviewWindow(&document);
        window->setPlaying(false);
        window->resize(1000, 700);
        window->show();
        (void)QTest::qWaitForWindowExposed(window);
    }
    ~Preview() { delete window; }
    // A frame: the moment a thirtieth of a second on at ×600, and the window
    // painted with it.
    void operator()()
    {
        window->setMoment(window->moment() + 20000);
        window->repaint();
    }
    PlanDocument document;
    PreviewWindow* window;
};

void previewFrame(benchmark::State& state)
{
    Preview whole(cyclePlan(500)), one(cyclePlan(1));
    timeInPairs(state, whole, one);
}

struct Worked {
    explicit Worked(const Plan& p) : plan(p), result(computePlan(plan, ",")) {}
    void operator()()
    {
        benchmark::DoNotOptimize(timelineDrawing(controller::timelineOf(plan, result, ","), plan));
    }
    Plan plan;
    PlanResult result;
};

void timelineWorkedOut(benchmark::State& state)
{
    Worked whole(cyclePlan(500)), one(cyclePlan(1));
    timeInPairs(state, whole, one);
}

BENCHMARK(timelineRepaint)->UseManualTime()->Repetitions(5)->ReportAggregatesOnly()->Unit(benchmark::kMillisecond);
BENCHMARK(previewFrame)->UseManualTime()->Repetitions(5)->ReportAggregatesOnly()->Unit(benchmark::kMillisecond);
BENCHMARK(timelineWorkedOut)->UseManualTime()->Repetitions(5)->ReportAggregatesOnly()->Unit(benchmark::kMillisecond);

int measure(int argc, char** argv)
{
    // The benchmark's flags are read before Qt sets the desktop's locale,
    // under which "0.001" is not a number to strtod.
    benchmark::Initialize(&argc, argv);
    QApplication app(argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 2;
    MedianReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    const std::string platform = QApplication::platformName().toStdString();
    const std::vector<Figure> figures = {
        pairedFigure("timeline dock, 500 groups: repainted (1366x700)", platform, 16, reporter.medians(), "timelineRepaint"),
        pairedFigure("Anteprima, 500 groups: one frame (1000x700)", platform, 16, reporter.medians(), "previewFrame"),
        pairedFigure("timeline, 500 groups: worked out after an edit", platform, 16, reporter.medians(),
               "timelineWorkedOut"),
    };
    std::cout << "Each against the same plan with its first group alone.";
    return printSummary(std::cout, figures) ? 0 : 1;
}

// This program again, on one platform.
int runOn(const std::string& platform, const std::string& display, char** argv)
{
    std::vector<std::string> environment;
    for (char** e = environ; *e; ++e)
        if (std::strncmp(*e, "DISPLAY=", 8) != 0 && std::strncmp(*e, "QT_QPA_PLATFORM=", 16) != 0)
            environment.emplace_back(*e);
    environment.push_back("QT_QPA_PLATFORM=" + platform);
    if (!display.empty())
        environment.push_back("DISPLAY=" + display);
    std::vector<char*> pointers;
    for (auto& e : environment)
        pointers.push_back(e.data());
    pointers.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawn(&pid, "/proc/self/exe", nullptr, nullptr, argv, pointers.data()) != 0)
        return 1;
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 1;
}

}  // namespace

int main(int argc, char** argv)
{
    if (!qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        return measure(argc, argv);
    int failed = 0;
    {
        const VirtualDisplay x;
        if (x.name().empty()) {
            std::cout << "xcb: not measured, " << x.failure() << "\n";
            failed = 1;
        } else {
            failed |= runOn("xcb", x.name(), argv);
        }
    }
    failed |= runOn("offscreen", "", argv);
    return failed;
}
