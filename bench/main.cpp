// Benchmarks of the program's start, its windows and its core, each set
// against a reference measured in the same run: see the summary printed at
// the end. The window figures are taken on X (Xvfb with openbox, started here
// and stopped after) and, for comparison, on Qt's offscreen platform, each in
// child programs started for every sample. --quick takes few samples, to
// check that the harness works.
#include <benchmark/benchmark.h>

#include <cstring>
#include <iostream>
#include <memory>

#include "bench/controller_bench.h"
#include "bench/core_bench.h"
#include "bench/summary.h"
#include "bench/windows.h"
#include "bench/xserver.h"

int main(int argc, char** argv)
{
    WindowSampling sampling;
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "--quick") == 0) {
            sampling.samples = 2;
            sampling.openings = 2;
            sampling.clicks = 2;
            std::copy(argv + i + 1, argv + argc + 1, argv + i);
            --argc;
            break;
        }

    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 2;
    registerCoreBenchmarks();
    registerControllerBenchmarks();
    MedianReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    std::vector<Figure> figures = coreFigures(reporter.medians());
    figures.push_back(plannerFigure(reporter.medians()));
    figures.push_back(sceneFigure(reporter.medians()));
    figures.push_back(eveningFigure(reporter.medians()));
    const std::vector<Figure> sketches = controllerFigures(reporter.medians());
    figures.insert(figures.end(), sketches.begin(), sketches.end());

    const char* const noSizes = "the calculator did not give its windows' sizes";
    {
        const VirtualDisplay x;
        std::vector<Figure> onX;
        if (x.name().empty()) {
            onX = unmeasuredWindows("xcb", x.failure());
        } else {
            const Platform xcb{"xcb", x.name()};
            const auto sizes = windowSizes(xcb);
            onX = sizes ? measureWindows(xcb, *sizes, sampling) : unmeasuredWindows("xcb", noSizes);
        }
        figures.insert(figures.end(), onX.begin(), onX.end());
    }
    WindowSampling offscreen = sampling;
    offscreen.judged = false;  // the goals are about the screen users have
    const Platform none{"offscreen", ""};
    const auto sizes = windowSizes(none);
    const auto withoutX = sizes ? measureWindows(none, *sizes, offscreen) : unmeasuredWindows("offscreen", noSizes);
    figures.insert(figures.end(), withoutX.begin(), withoutX.end());

    std::cout << "Goals apply on xcb; offscreen is shown for comparison. Ratios and differences are medians over\n"
                 "the pairs (program, reference) of one run, with their minimum and maximum.";
    return printSummary(std::cout, figures) ? 0 : 1;
}
