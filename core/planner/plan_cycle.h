#pragma once

// The parts of computePlan that follow the groups: the rails, the
// phases of the cycle and the controller's table. Not part of the core's
// interface.

#include <string>
#include <string_view>

#include "core/planner/plan.h"
#include "core/planner/plan_result.h"

namespace plancycle {

// How a sentence names the rail of this index, without its article:
// "seconda linea" when the plan has only that one, else "linea 5 V".
std::string railCalled(const Plan& plan, std::size_t index, std::string_view decimalSeparator);

// A rail as far as it is known before its groups: its voltage, why it
// cannot be made ("" when it can) and what is bought. supply is 0 when the
// supply cannot be used.
RailResult railSetup(const Plan& plan, std::size_t index, double supply, std::string_view decimalSeparator);

// True when the rail has a regulator and it can be made.
bool railUsable(const Rail& rail, const RailResult& result);

// Amperes the rail takes from the supply while its groups draw outAmps.
double railInput(const Rail& rail, const RailResult& result, double supply, double outAmps);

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

// The phases, the average, each rail's figures and texts, and the
// controller's rows, from the groups and the totals already computed.
void fillCycle(const Plan& plan, double supply, PlanResult& result, std::string_view decimalSeparator);

}  // namespace plancycle
