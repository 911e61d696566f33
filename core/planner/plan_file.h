#pragma once

// The .presepio file: a Plan (core/planner/plan.h) as JSON and back. The
// window reads and writes the bytes (atomically); here is only the format,
// its versions and the limits a file is held to.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/planner/plan.h"

inline constexpr std::string_view planFileExtension = ".presepio";
inline constexpr std::string_view planFormatName = "luci-presepio";
// Version 2 adds group kinds, phases, the rail and the controller's outputs;
// a version 1 file opens as LEDs with resistors, lit sempre. Version 3 adds
// the supply kinds beyond the adapter and the battery, a battery's
// chemistry, each group's wire and the plan's margin for the wires' drop;
// an earlier file's adapter is a regulated one, its battery of the
// chemistry likelyChemistry gives, its groups without wires, its margin 3 %.
// From version 3 a supply may also give, as its kind has them, the
// voltage measured with no load, an alternating one's bridge, a power
// bank's keep-on current and an electronic transformer's minimum load; a
// file without them has none measured, a bridge and the kind's figures.
// The electronic transformer itself came with version 4.
// Version 4 adds the controller: its board and feed, the cycle's length,
// each phase's transition, and each group's effect, offset, fade, events
// and second output; an earlier file has an Uno on USB, 8 minutes, the
// default fades and no effects.
// Version 5 holds a list of rails, up to maxRails, and each group names
// what feeds it (0 the supply, n the n-th rail) in place of a flag for
// the one rail: an earlier file's rail is the first line, kept when it has
// a regulator or a group on it, and its groups on the rail are on that
// line. A group naming a rail the file does not have refuses the file.
inline constexpr int planFormatVersion = 5;

// Limits a file is held to. The window should hold its cells to the same
// (maxTextBytes and maxNameBytes count UTF-8 bytes), so that every plan it
// saves opens again.
inline constexpr std::size_t maxFileBytes = 1 << 20;
inline constexpr std::size_t maxGroups = 500;
inline constexpr std::size_t maxNameBytes = 200;  // longer names are cut, with a notice
inline constexpr std::size_t maxTextBytes = 64;   // a longer number text refuses the file

// The plan as a JSON document, UTF-8, ending with a line feed. Never throws;
// a name that is not valid UTF-8 is written with replacement signs.
std::string serializePlan(const Plan& plan);

struct PlanParse {
    std::optional<Plan> plan;            // empty when the file is refused
    std::string error;                   // why, in Italian, when refused
    std::vector<std::string> notices;    // what was clamped in an accepted file
    long long version = 0;               // the format the accepted file was written in
};

// Reads a file's contents. Never throws and never touches any other plan: a
// damaged, truncated, foreign, newer or absurd file gives an error message.
PlanParse parsePlan(std::string_view text);
