#pragma once

// The parts of computePlan that follow the supply beyond its label: its
// voltage range and the evening on a battery. Not part of the core's
// interface.

#include <string>
#include <string_view>

#include "core/planner/plan.h"
#include "core/planner/plan_result.h"

namespace plansupply {

// What a rail gives while the supply is at supplyVolts: its own voltage, or
// less once the supply is too low for its regulator to hold it (the
// headroom the regulator needs), never below 0.
double railOutput(const Rail& rail, const RailResult& result, double supplyVolts);

// The voltages below which and above which a ready-made part stops working:
// its window around the rated voltage (a flickering LED: from
// flickerLowestVolts up to its rating), with a little slack at the edges.
double partLowestVolts(GroupKind kind, double rated);
double partHighestVolts(GroupKind kind, double rated);

// The current under which the supply switches itself off, mA (0: never):
// the typed one when it reads as a current above zero, otherwise its kind's.
double keepOnMa(const Supply& supply);

// Evenings are counted for at least a minute of light and at most a day.
bool eveningIsCounted(double perEvening);

// "26 minuti", "1 ora", "5,4 ore".
std::string hoursText(double hours, std::string_view decimalSeparator);

// The evening on a battery or a power bank, the power bank's keep-on
// warning, and the verdict's hours, evenings, text and note, from the
// groups, the range and the cycle already computed. computePlan leaves the
// verdict of a battery or a power bank to it; a verdict already said (no
// usable supply, nothing lit) stays.
void fillEvening(const Plan& plan, PlanResult& result, std::string_view decimalSeparator);

}  // namespace plansupply
