#pragma once

// The parts of computePlan that follow the wiring: each group's wire and
// fuse, and the main fuse. Not part of the core's interface.

#include <cstddef>
#include <string_view>

#include "core/planner/plan.h"

namespace planwire {

// The wire and the fuse of group `index`, once its strings are computed;
// its reading notices join the group's.
void fillWire(const Plan& plan, std::size_t index, GroupResult& group, std::string_view decimalSeparator);

// The main fuse, once the totals and the cycle are computed.
void fillMainFuse(const Plan& plan, PlanResult& result, std::string_view decimalSeparator);

}  // namespace planwire
