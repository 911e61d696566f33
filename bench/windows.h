#pragma once

#include <optional>
#include <string>
#include <vector>

#include "bench/children.h"
#include "bench/summary.h"

// The sizes the reference's windows take, as WxH: the calculator's client
// area, the table window, the help window and the planner.
struct WindowSizes {
    std::string main, table, help, planner;
};

// Asks the calculator child for them, on the platform the figures are
// taken on: the planner fits its screen, so its size on X is not the one it
// takes offscreen.
std::optional<WindowSizes> windowSizes(const Platform& platform);

struct WindowSampling {
    int samples = 25;   // pairs per figure
    int openings = 6;   // table and planner openings per process: one cold, the rest warm
    int clicks = 8;     // cell clicks per process
    bool judged = true; // whether the goals apply on this platform
};

// The window figures on one platform: start, table and planner opening cold
// and warm, click, the planner's figures at 500 groups, peak RSS, PSS and
// heap peak. Each sample starts the calculator and
// the reference one after the other, the order alternating between samples.
std::vector<Figure> measureWindows(const Platform& platform, const WindowSizes& sizes, const WindowSampling& sampling);

// The same figures, not measured, saying why.
std::vector<Figure> unmeasuredWindows(const std::string& platform, const std::string& why);
