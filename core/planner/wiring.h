#pragma once

// How a group is wired, as its schematic draws it and a screen reader says
// it: the strings in parallel between the supply's rails, each a resistor
// and then its LEDs in series, anode towards +. Every number and text the
// drawing shows is made here; the window and the printed page only place
// them.

#include <string>
#include <string_view>
#include <vector>

#include "core/planner/circuit.h"
#include "core/planner/plan.h"
#include "core/planner/plan_result.h"

// A group of more strings than this is drawn as its first strings, a row
// that says how many more there are, and its shorter last string if it has
// one; a string of more LEDs than wiringMostLeds likewise as its first LEDs,
// an ellipsis and its last LED.
inline constexpr int wiringMostStrings = 5;
inline constexpr int wiringMostLeds = 6;

// One row between the rails: a string, or the strings left out.
struct WiringRow {
    int number = 0;       // the string's number from 1; 0 for the row of strings not drawn
    int leds = 0;         // LEDs in series
    int ledsFirst = 0;    // LEDs drawn before the ellipsis: all of them when there is none
    int ledsLast = 0;     // LEDs drawn after the ellipsis; 0 without one
    std::string label;    // "Stringa 1: 120 Ohm, 3 LED"; "… e altre 97 stringhe uguali"
    std::string resistorText;  // "120 Ohm"
    BandDrawing bands;
    std::string bandWords;     // "marrone, rosso, marrone, oro"

    bool leftOut() const { return number == 0; }
};

struct Wiring {
    // When nothing is drawn, one line saying why (or, for a ready-made part,
    // how it is wired); empty when there is a drawing.
    std::string hint;
    std::string plusLabel = "+";
    std::string minusLabel = "\u2212";
    std::string supplyText;    // "12 V"
    std::string anodeLegend;   // "+ anodo (gamba lunga)"
    std::vector<WiringRow> rows;
    // The whole circuit the rows sit in, from the supply to the return
    // (circuit.h); empty draws the strings alone. Without rows it is what
    // many groups share, drawn once.
    std::vector<CircuitElement> circuit;
    std::string description;   // the whole wiring in words, for a screen reader

    bool drawn() const { return hint.empty(); }
};

// How the details and the page head a group: "Gruppo 3: Stella cometa", or
// "Gruppo 3" alone when it has no name or is called just that.
std::string groupHeading(const Group& group, std::size_t index);

// The wiring of a group as the plan computed it. A group that cannot be lit
// has no drawing: its hint and description give the reason. Nor has a
// ready-made part, which has no strings: its hint says what it is and where
// it goes.
Wiring groupWiring(const Group& group, const GroupResult& result, std::string_view decimalSeparator);

// groupWiring inside the group's whole circuit (groupCircuit, `fromLine`
// as it takes it), which the description says after the strings.
Wiring circuitWiring(const Plan& plan, const PlanResult& result, std::size_t index, std::string_view decimalSeparator,
                     bool fromLine = false);

// What the schematic says when no group is chosen.
Wiring noGroupWiring();

// "marrone, rosso, marrone, oro": a drawing's bands in words, the gold
// fourth band included.
std::string bandWords(const BandDrawing& drawing);

// Every resistor value the plan buys, with its bands in words: the item is
// the shopping list's own ("Resistenza 120 Ohm"), so a list row finds its
// colours by it.
struct ResistorColours {
    std::string item;
    std::string words;
};
std::vector<ResistorColours> resistorColours(const PlanResult& result);
