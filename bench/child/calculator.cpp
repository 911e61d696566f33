// The program as it starts (app/main.cpp), with the probe in place of the
// event loop.
#include "app/display.h"
#include "bench/child/probe.h"
#include "ui/calculator/form1.h"

int main(int argc, char** argv)
{
    const auto app = startProgram(argc, argv);
    if (!app)
        return 1;
    Form1 form1;
    return runProbe(form1, argc, argv);
}
