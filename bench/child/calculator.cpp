// The program as it starts (app/main.cpp), with the probe in place of the
// event loop.
#include <cstdio>

#include "app/display.h"
#include "bench/child/probe.h"
#include "ui/application.h"
#include "ui/form1.h"

int main(int argc, char** argv)
{
    if (const auto why = missingDisplay(argc, argv)) {
        std::fprintf(stderr, "%s\n", qPrintable(*why));
        return 1;
    }
    const auto app = startApplication(argc, argv);
    identifyApplication();

    Form1 form1;
    return runProbe(form1, argc, argv);
}
