#pragma once

// A group's whole circuit, from the supply to the return, as the schematic
// draws it above and below its strings (core/planner/wiring.h) and a screen
// reader says it: the supply by its kind (a transformer with its bridge and
// smoothing capacitor, an adapter, a battery of its cells, a power bank, an
// electronic transformer), the main fuse, the second line's regulator with
// its capacitors when the group is fed from it, the group's own fuse, its
// wire, its strings, and the return to the supply's −. Every label is made
// here from the results (plan_result.h) with the figures' rule; the window
// and the page only place the symbols. What a part is called and how its
// label reads is its row of circuitParts().
//
// The regulator comes before the group's fuse and wire: the wire's drop and
// the fuse are worked out at the second line's voltage and current.

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/planner/plan.h"
#include "core/planner/plan_result.h"

enum class CircuitPart {
    Transformer,            // from the mains: its V~ to the bridge
    ElectronicTransformer,  // high-frequency V~ to the bridge
    Adapter,                // an adapter's box, regulated or not
    Battery,                // its cells in series
    PowerBank,              // 5 V from its USB socket
    Bridge,                 // four diodes: the V~ made direct
    SmoothingCapacitor,     // across the bridge's output
    MainFuse,               // right after the supply, for the whole scene
    // Where the line goes on to the groups: a page draws the supply and what
    // every group shares once, each group's drawing from its own fuse.
    ToGroups,
    RegulatorInput,         // the regulator's capacitor at its input
    Regulator,
    RegulatorOutput,        // and at its output
    BranchFuse,             // the group's own
    Wire,                   // the group's wire, both conductors
    Strings,                // the group's strings (the wiring's rows)
    Return,                 // every − back to the supply's: the ⏚ of the drawing
    Last = Return,
};

// How the part sits on the line from the supply's + to the strings.
enum class CircuitPlace {
    Source,  // gives the line its + and − (the − to the common return)
    Series,  // the line goes through it
    Shunt,   // from the line to the return
    Tap,     // a branch of the line to the groups
    Load,    // the strings, then the return
};

struct CircuitPartInfo {
    CircuitPart part;
    CircuitPlace place;
    // Its label and the line under it, their {names} filled by groupCircuit:
    // "Fusibile generale{amps}", "andata e ritorno: cade {drop}".
    std::string_view label;
    std::string_view detail;
};
std::span<const CircuitPartInfo> circuitParts();
const CircuitPartInfo& circuitPartInfo(CircuitPart part);

// One part of a group's circuit, in the order of the current.
struct CircuitElement {
    CircuitPart part;
    std::string label;   // "Fusibile generale 1 A", "Trasformatore 12 V~"
    std::string detail;  // a second line, or "": "da 15,6 a 18,4 V", "cade 0,225 V (4,5 %)"
    int cells = 0;       // a battery's cells in series
    bool polarised = false;  // a capacitor that is an electrolytic: its + plate drawn
    bool operator==(const CircuitElement&) const = default;
};

// The whole circuit of group `index`, its strings as one element: empty for
// a group that cannot be lit or a ready-made part (they are not drawn).
// `fromLine` starts it at its own fuse, leaving the supply, the main fuse and
// the regulator to commonCircuit; the fuse then says which line it hangs
// from when the plan has more than one.
std::vector<CircuitElement> groupCircuit(const Plan& plan, const PlanResult& result, std::size_t index,
                                         std::string_view decimalSeparator, bool fromLine = false);

// What every group shares, drawn once where many groups are: the supply, the
// main fuse, the line to the groups fed from the supply and, for each rail
// a group that can be lit hangs from (a ready-made part's too), its
// regulator and the line to its groups; last the return every group's −
// goes to. Empty when no group can be lit.
std::vector<CircuitElement> commonCircuit(const Plan& plan, const PlanResult& result, std::string_view decimalSeparator);

// The circuit in words, for a screen reader: "Il circuito: trasformatore
// 12 V~ (dalla rete); ponte raddrizzatore 1 A, 50 V; …; ritorno al −."
std::string circuitSentence(std::span<const CircuitElement> circuit);
