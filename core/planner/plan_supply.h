#pragma once

// The parts of computePlan that follow the supply beyond its label: its
// voltage range and the evening on a battery. Not part of the core's
// interface.

#include <string_view>

#include "core/planner/plan.h"

namespace plansupply {

// The evening on a battery or a power bank, the power bank's keep-on
// warning, and the verdict's hours and evenings, from the groups and the
// cycle already computed.
void fillEvening(const Plan& plan, PlanResult& result, std::string_view decimalSeparator);

}  // namespace plansupply
