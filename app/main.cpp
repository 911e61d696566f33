#include <cstdio>

#include "app/commandline.h"
#include "app/display.h"
#include "app/plans.h"
#include "ui/calculator/form1.h"
#include "ui/planner/form4.h"

namespace {

int print(const QString& text)
{
    std::fputs(qPrintable(text), stdout);
    return std::fflush(stdout) == 0 ? exitDone : exitNoWindows;
}

void say(const QString& line) { std::fprintf(stderr, "luci-presepio: %s\n", qPrintable(line)); }

// The printed plan without a window: what Salva PDF writes, or the
// planner's message.
int writePdf(int argc, char** argv)
{
    const auto app = startWithoutDisplay(argc, argv);
    const CommandLine line = readCommandLine(QApplication::arguments());
    if (line.request != CommandLine::Request::Pdf) {
        std::fprintf(stderr, "%s\n", qPrintable(line.error));
        return exitWrongOptions;
    }
    const PdfWritten written = writePlanPdf(line.pdf, line.plans.front());
    for (const QString& notice : written.notices)
        say(notice);
    if (!written.error.isEmpty()) {
        say(written.error);
        return exitNoPdf;
    }
    return exitDone;
}

// The Arduino sketch without a window: what Esporta sketch Arduino writes,
// or the planner's message.
int writeSketch(int argc, char** argv)
{
    const auto app = startWithoutDisplay(argc, argv);
    const CommandLine line = readCommandLine(QApplication::arguments());
    if (line.request != CommandLine::Request::Sketch) {
        std::fprintf(stderr, "%s\n", qPrintable(line.error));
        return exitWrongOptions;
    }
    const SketchWritten written = writePlanSketch(line.sketch, line.plans.front());
    for (const QString& notice : written.notices)
        say(notice);
    if (!written.error.isEmpty()) {
        say(written.error);
        return exitNoSketch;
    }
    return exitDone;
}

}  // namespace

int main(int argc, char** argv)
{
    // --help, --version and a wrong option answer before Qt looks for a
    // display, so that their status is the same with one or without.
    const CommandLine early = earlyCommandLine(argc, argv);
    switch (early.request) {
    case CommandLine::Request::Help: return print(helpText());
    case CommandLine::Request::Version: return print(versionText());
    case CommandLine::Request::Wrong:
        std::fprintf(stderr, "%s\n", qPrintable(early.error));
        return exitWrongOptions;
    case CommandLine::Request::Pdf: return writePdf(argc, argv);
    case CommandLine::Request::Sketch: return writeSketch(argc, argv);
    default: break;
    }
    const auto app = startProgram(argc, argv);
    if (!app)
        return exitNoWindows;
    const CommandLine line = readCommandLine(QApplication::arguments());
    if (line.request == CommandLine::Request::Wrong) {
        std::fprintf(stderr, "%s\n", qPrintable(line.error));
        return exitWrongOptions;
    }
    Form1 form1;
    form1.show();
    const auto planners = openPlans(form1, line.plans);
    const int status = QApplication::exec();
    // A window still open when the program is ended from outside.
    for (const auto& planner : planners)
        delete planner.data();
    return status;
}
