#pragma once

// "Prima accensione": what the builder does the first time the scene gets
// power, as sections of Italian sentences a page prints: before power, one
// branch at a time, with a table of each group's fuse and what a
// multimeter reads on each resistor (and the current that means), the board's test mode, and what
// to do when a group stays dark. Numbers follow the figures rule.

#include <string>
#include <string_view>
#include <vector>

#include "core/controller/program.h"
#include "core/planner/plan.h"
#include "core/planner/plan_result.h"

namespace controller {

// A table after a section's lines: a row per group, its cells' lines
// apart by "\n".
struct PowerUpColumn {
    std::string title;
    double share = 0;     // of the page's width
    bool figure = false;  // holds figures, set on the right
};
struct PowerUpTable {
    std::vector<PowerUpColumn> columns;
    std::vector<std::vector<std::string>> rows;  // a cell per column
};

struct PowerUpSection {
    std::string title;
    std::vector<std::string> lines;
    PowerUpTable table{};
};

std::vector<PowerUpSection> firstPowerUp(const Plan& plan, const PlanResult& result, const ControllerInput& input,
                                         const Program& program, std::string_view decimalSeparator);

}  // namespace controller
