#pragma once

// The shopping list ("Lista della spesa"): what to buy for a plan, from its
// results. The list window, the clipboard and the printed page show it.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/planner/plan.h"
#include "core/planner/plan_result.h"

// Part: a strip, pre-wired or flickering LEDs, a fixed load, the rail's
// regulator and its capacitors, a transformer's bridge and its capacitor
// (last, so that the first kinds keep their numbers).
enum class ShoppingKind { Resistor, Led, Supply, Total, Part, Fuse, Wire };

struct ShoppingRow {
    ShoppingKind kind;
    int quantity = 0;       // pieces; 1 for the supply, 0 for the total
    std::string item;       // "Resistenza 120 Ohm", "LED bianco", "Alimentatore 12 V", "Totale"
    std::string detail;     // "1/4 W", "3,2 V", "da almeno 500 mA", "8 resistenze e 22 LED; ..."
};

struct ShoppingList {
    // Resistors by value then power class, LEDs by colour (and forward
    // voltage), the ready-made parts in the plan's order (alike ones
    // together), the rail's regulator and its capacitors, a transformer's
    // bridge and its capacitor, the controller's board, its driver modules,
    // the step-down module that feeds it and the jumper wires (when a group
    // has an output), the fuses, the wires, the supply, the total.
    // Pre-wired and flickering LEDs with a resistor each add it to the
    // resistors. Impossible
    // groups are left out.
    std::vector<ShoppingRow> rows;
    std::string text;               // the same as plain text, one line per row, for the clipboard
};

ShoppingList shoppingList(const Plan& plan, const PlanResult& result, std::string_view decimalSeparator);

// The supply as the printed page names it: the list's item, then the figure
// its kind has, as typed when it reads as a positive number: "Trasformatore
// 12 V~, corrente nominale 2000 mA", "Batteria 4,5 V (3 pile stilo AA),
// capacità 2500 mAh".
std::string supplyLine(const Supply& supply, std::string_view decimalSeparator);

// What the list buys to make a transformer's alternating voltage direct,
// sized from the scene's current and the supply's range: the bridge's
// current and reverse voltage, the smoothing capacitor's capacitance and
// working voltage. Empty for a supply that has none the list sizes.
struct SmoothingParts {
    double bridgeAmps = 0;
    double bridgeVolts = 0;
    double microfarads = 0;
    double capacitorVolts = 0;
};
std::optional<SmoothingParts> smoothingParts(const Supply& supply, const PlanResult& result);

// The common working voltage a capacitor is bought with for this voltage.
double capacitorRating(double volts);
