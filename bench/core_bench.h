#pragma once

#include <map>
#include <string>
#include <vector>

#include "bench/summary.h"

// computeSeries on the calculator's opening values and on a resistance no
// window holds, each beside its floor: the four reads and one plain pass over
// the 96 values.
void registerCoreBenchmarks();

// Their figures, from the medians Google Benchmark reported (in ns, by name).
std::vector<Figure> coreFigures(const std::map<std::string, double>& medians);

// Recomputing a 50-group plan after an edit, beside one computeSeries per
// string of that plan (bench/planner_bench.cpp), in ms.
Figure plannerFigure(const std::map<std::string, double>& medians);
// Recomputing a 500-group scene with phases, ready-made parts and a rail,
// beside the same groups as plain LEDs lit all the time.
Figure sceneFigure(const std::map<std::string, double>& medians);

// The same scene on a battery with a wire to every group: ranges, wires and
// the evening's discharge, against the scene on an adapter without wires.
Figure eveningFigure(const std::map<std::string, double>& medians);
