// The program as it starts (app/main.cpp), with the probe in place of the
// event loop.
#include <cstdlib>
#include <cstring>

#include "app/display.h"
#include "bench/child/planner.h"
#include "bench/child/probe.h"
#include "ui/calculator/form1.h"

int main(int argc, char** argv)
{
    const auto app = startProgram(argc, argv);
    if (!app)
        return 1;
    Form1 form1;
    if (argc > 3 && std::strcmp(argv[1], "plan") == 0)
        return runPlannerProbe(form1, std::atoi(argv[2]), std::atoi(argv[3]));
    if (argc > 3 && std::strcmp(argv[1], "planfile") == 0)
        return writePlannedFile(std::atoi(argv[2]), argv[3]);
    if (argc > 2 && std::strcmp(argv[1], "planstart") == 0)
        return runPlannerStart(form1, argv[2]);
    return runProbe(form1, argc, argv);
}
