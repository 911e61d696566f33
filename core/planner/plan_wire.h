#pragma once

// The parts of computePlan that follow the wiring: each group's wire and
// fuse, and the main fuse. Not part of the core's interface.

#include <cstddef>
#include <string>
#include <string_view>

#include "core/planner/plan.h"
#include "core/planner/plan_result.h"

namespace planwire {

// How a wire's section was typed, for readWireSection and for naming it.
enum class WireForm { Section, Awg, Diameter };
enum class WireStatus {
    Ok,
    Unreadable,  // not one of the forms
    Ambiguous,   // "0,5 mm": a section or a diameter?
    OutOfRange,  // not from 0.001 to 100 mm2, or a gauge beyond AWG 40
};
struct WireReading {
    WireStatus status = WireStatus::Unreadable;
    WireForm form = WireForm::Section;
    double typed = 0;  // the number as typed: mm2, the gauge or the diameter in mm
    double mm2 = 0;    // when Ok
};
WireReading readWire(std::string_view text);

// How the shopping list and the texts name a wire typed so: "0,14 mm²",
// "AWG 26 (0,129 mm²)", "smaltato ø 0,1 mm"; "" when it does not read.
std::string wireName(std::string_view typed, std::string_view decimalSeparator);

// The wire and the fuse of group `index`, once its strings are computed;
// its reading notices join the group's.
void fillWire(const Plan& plan, std::size_t index, GroupResult& group, std::string_view decimalSeparator);

// The main fuse, once the totals and the cycle are computed, and the
// notice on the plan's margin for the wires' drop.
void fillMainFuse(const Plan& plan, PlanResult& result, std::string_view decimalSeparator);

}  // namespace planwire
