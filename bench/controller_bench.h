#pragma once

#include <map>
#include <string>
#include <vector>

#include "bench/summary.h"

// Exporting the sketch of the largest plan each board can run (every pin
// used, twelve phases, effects): the program built and its text written,
// beside building the program alone.
void registerControllerBenchmarks();

// Their figures, in ms, from the medians Google Benchmark reported (in ns).
std::vector<Figure> controllerFigures(const std::map<std::string, double>& medians);
