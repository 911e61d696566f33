// Benchmarks of the program's start, its windows and its core, each set
// against a reference measured in the same run: see the summary printed at
// the end. --quick takes few samples, to check that the harness works.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <cstring>
#include <iostream>

#include "bench/benchmarks.h"
#include "bench/children.h"
#include "bench/summary.h"
#include "ui/application.h"

namespace {

// The offscreen platform says so each time a window asks it for something it
// leaves out (size hints, raising); that is what the figures are measured on.
void quietOffscreenNotes(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (type == QtWarningMsg && message.startsWith(QLatin1String("This plugin does not support")))
        return;
    std::cerr << qPrintable(qFormatLogMessage(type, context, message)) << '\n';
}

}  // namespace

int main(int argc, char** argv)
{
    qInstallMessageHandler(quietOffscreenNotes);
    // The goals are stated for Qt's offscreen platform, which also keeps the
    // figures free of any X server's or compositor's share.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    if (const auto child = childFromArguments(argc, argv))
        return runChild(*child, argc, argv);

    int repetitions = 25;
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "--quick") == 0) {
            repetitions = 2;
            std::copy(argv + i + 1, argv + argc + 1, argv + i);
            --argc;
            break;
        }

    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 2;
    QApplication app(argc, argv);
    identifyApplication();

    registerCoreBenchmarks();
    registerChildBenchmarks(repetitions);
    registerWindowBenchmarks(repetitions);
    SummaryReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    closeBenchmarkWindows();
    benchmark::Shutdown();
    return reporter.printSummary(std::cout) ? 0 : 1;
}
