#pragma once

// The parts of computePlan that follow the groups: the second rail, the
// phases of the cycle and the controller's table. Not part of the core's
// interface.

#include <string>
#include <string_view>

#include "core/planner/plan.h"
#include "core/planner/plan_result.h"

namespace plancycle {

// The rail as far as it is known before its groups: its voltage, why it
// cannot be made ("" when it can) and what is bought. supply is 0 when the
// supply cannot be used.
RailResult railSetup(const Plan& plan, double supply, std::string_view decimalSeparator);

// True when the plan has a rail and it can be made.
bool railUsable(const Plan& plan, const RailResult& rail);

// Amperes the rail takes from the supply while its groups draw outAmps.
double railInput(const Plan& plan, const RailResult& rail, double supply, double outAmps);

// "la notte", "l'alba": a phase as a sentence names it; a name of the
// user's own in quotes.
std::string phaseCalled(const Phase& phase, std::size_t index);

// How bright a group is in one phase, 0 (off) to 1.
double brightnessIn(const Group& group, std::size_t phase);

// What it draws on average in one phase, as a share of its full current:
// its brightness, a flickering effect's average, an event's part of it.
double averageDrawIn(const Group& group, std::size_t phase);

// A notice for each phase in which a lit group's brightness is not a number
// from 1 to 100.
void brightnessNotices(const Plan& plan, const Group& group, std::vector<std::string>& notices);

// The phases, the average, the rail's figures and texts, and the
// controller's rows, from the groups and the totals already computed.
void fillCycle(const Plan& plan, double supply, PlanResult& result, std::string_view decimalSeparator);

}  // namespace plancycle
