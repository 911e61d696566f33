#pragma once

// What computePlan makes of a Plan (core/planner/plan.h): every group's
// strings and resistors, the supply's range and verdict, the totals, the
// cycle, the rails, the controller's rows, the wires and fuses, and the
// evening on a battery. The window's cells and panels, the shopping list
// (core/planner/plan_list.h) and the printed page read these; none of them
// works a figure out again.

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/calculator/series.h"
#include "core/planner/ledcurve.h"
#include "core/planner/plan.h"
#include "core/table/colourcode.h"

// The power class the planner shows and lists: the calculator's powerRating
// ("1/4 W" ... "7 W", each class at least twice the power) below
// hotResistorWatts; above it the next class one can buy with the same
// margin: "10 W", "15 W", "20 W", "25 W", "50 W", "100 W", and "oltre 100 W"
// beyond. The calculator's own texts keep its bare number.
std::string buyableRating(double power, std::string_view decimalSeparator);

// The voltages the LEDs really see from a supply, DC: the results are worked
// out at `nominal`, and each string also at `low` and `high`. nominal is the
// label's voltage, except for a transformer (V~ x 1.41 - 1.4 V, the bridge's
// two diodes). Batteries go from fresh (high) to empty (low).
struct SupplyRange {
    double low = 0;
    double nominal = 0;
    double high = 0;
    std::string text;  // "da 11,4 a 12,6 V"
    std::string why;   // one Italian sentence: where the range comes from
    int cells = 0;     // a battery's cells in series; 0 for the other kinds
    // The high end is the voltage typed as measured with no load, not the
    // kind's typical one.
    bool measured = false;
};
// Zero volts throughout for a voltage that cannot be used.
SupplyRange supplyRange(const Supply& supply, std::string_view decimalSeparator);

// The printed page's safety lines, one sentence each.
std::span<const std::string_view> safetyLines();

// ---------------------------------------------------------------------------
// Results

// Strings of a group that have the same number of LEDs: all of them, or all
// but the shorter last one.
struct StringResult {
    int leds = 0;   // LEDs in series in each of these strings
    int count = 0;  // how many such strings
    SeriesResult series;  // the calculator's answer for one of them

    bool lowHeadroom = false;
    // The smallest E12 value at or above the exact resistance, shown when
    // nothing matches within 10 % or the headroom is low: the current then
    // stays at or below the one asked for.
    std::optional<double> safeValue;
    std::string safeText;        // resistorText of safeValue; "" without one

    double chosen = 0;           // ohms: the matched E12 value, else safeValue
    std::string chosenText;      // "120 Ohm", "4,7 kOhm"
    // Which value was found and which is used, for the "R da usare" cell:
    // the matched value alone ("120 Ohm"); "120 Ohm (sicuro: 150 Ohm)" when
    // the safe value replaces the match, or "13,3 kOhm (sicuro: 15 kOhm)"
    // with the exact value to three digits when nothing matched; and
    // "47 Ohm (già sicuro)" when the match is itself the safe value.
    std::string choiceText;
    std::string chosenRating;    // buyableRating of the power it really dissipates
    double current = 0;          // amperes through the string with the chosen resistor
    double power = 0;            // watts in the chosen resistor
    std::string currentText;     // "20,7 mA"
    std::string powerText;       // "0,0516 W"

    BandDrawing bands;           // of the chosen resistor, as the table draws them
    std::string bandsText;       // "Bande: marrone, rosso, marrone, oro"

    // The same string at the supply's low and high end, amperes (0 when it
    // does not light), and "15,5–28,1 mA".
    double currentLow = 0;
    double currentHigh = 0;
    std::string rangeText;
    bool overMax = false;        // above the LED's maximum at the high end
    bool darkLow = false;        // below lowestPlausibleMa at the low end
    // The chosen resistor was raised so that at the high end the string
    // takes no more than its current: the nominal value would have driven it
    // past the LED's maximum. Only on a supply that sits at its high end
    // whenever the load is light (an unregulated adapter, a transformer); on
    // the others the nominal choice stays, overMax marks it and the group's
    // rangeNotices name the value that would be safe.
    bool raisedForHigh = false;
    // At the high end it dissipates more than half its nominal class's
    // rating: "scalda"; chosenRating is then the next class, and
    // rangeNotices say why.
    bool hot = false;
    double powerHigh = 0;        // watts in it at the high end
    // Its LEDs' forward voltage against their current, through the group's
    // forward voltage at `current`: at the nominal voltage the curve gives
    // what the calculator's figures say, and away from it what a meter
    // would show. The ends, the wire, the rail and the evening follow it.
    ForwardCurve curve;
};

// A group's wire, when its length and section are given.
struct WireResult {
    bool present = false;
    double lengthM = 0;          // one way
    double mm2 = 0;
    double ohms = 0;             // both conductors
    double dropVolts = 0;        // at the current that results
    double dropShare = 0;        // of the voltage feeding the group, 0..1
    double current = 0;          // amperes the group draws through it (less than without it)
    double ampacity = 0;         // amperes the section carries
    bool overMargin = false;     // the drop is beyond the plan's margin
    bool overAmpacity = false;   // the group draws more than the wire carries
    // The thinnest wirePresets() section within the margin and the
    // ampacity; empty when none is.
    std::optional<double> proposedMm2;
    std::string proposedText;    // its preset's text
    // "3 m di 0,14 mm² (andata e ritorno 0,75 Ohm): cade 0,225 V, il 4,5 %; la corrente scende da 300 a 262 mA."
    std::string text;
};

// A proposed fuse for a branch (a group, from its load and its wire) or for
// the whole scene.
struct FuseResult {
    std::optional<double> amps;  // empty when no fuse both carries the load and protects the wire
    std::string text;            // "Fusibile 0,4 A" or why there is none
    bool wireTooThin = false;    // the load needs a fuse above what the wire carries
};

struct GroupResult {
    // Empty when the group can be lit; otherwise why not, in Italian, and the
    // group counts in no total and in no shopping list.
    std::string reason;
    std::vector<std::string> notices;   // reading notices and warnings, one sentence each

    double forwardVolts = 0;            // the Vf used
    int leds = 0;                       // LEDs in the group
    int perString = 0;                  // LEDs per string used
    bool proposed = false;              // perString came from the proposal (the cell was blank)
    int strings = 0;                    // strings in parallel
    std::vector<StringResult> kinds;    // one entry, or two when the last string is shorter
    std::string choiceText;             // the kinds' choiceTexts, joined with " / "
    std::string wiringText;             // "3 stringhe: 2 da 4 LED e 1 da 2 LED", "5 stringhe da 1 LED"

    double current = 0;     // amperes drawn by the group, lit at full brightness, from what feeds it
    double ledPower = 0;    // watts reaching its LEDs (LedResistor only)
    double resistorPower = 0;
    std::string currentText;

    double feedVolts = 0;   // the voltage feeding it: the supply's, or its rail's
    // What feeds it, as a sentence names it: "" for the supply, "seconda
    // linea" when the plan has one rail, "linea 5 V" among several.
    std::string feedName;
    // Ready-made parts: segments of a strip, pieces of PreWired and Flicker,
    // 1 for a FixedLoad; 0 for LedResistor. Their wiringText says it:
    // "10 segmenti da 5 cm (50 cm)", "4 in parallelo".
    int pieces = 0;
    // Pre-wired or flickering LEDs on a supply above their highest: the
    // resistor each piece is given (see flickerForwardVolts), its E12 value,
    // class and the piece's current with it, one string of one "LED" of the
    // piece's voltage. Empty otherwise.
    std::optional<StringResult> pieceResistor;

    // The kinds' rangeText joined with " / "; for a part, its current at the
    // low and high end, or why it does not work there. Any string's marks.
    std::string rangeText;
    bool overMax = false;
    bool darkLow = false;
    bool hot = false;
    // One Italian sentence per mark: what happens at the supply's low or
    // high end and what would be safe. Apart from notices, which say what
    // was read and what the planner chose, so that an earlier plan's
    // notices stay as they were.
    std::vector<std::string> rangeNotices;
    WireResult wire;
    FuseResult fuse;

    bool possible() const { return reason.empty(); }
    // What the window's cells and the page mark (amber): at one of the
    // supply's ends the group burns, stays dark or its resistor heats; and
    // the class to buy is the next one because of that heat.
    bool rangeMarked() const { return possible() && (overMax || darkLow || hot); }
    bool classMarked() const { return possible() && hot; }
    // The resistors the group is bought with, as its resistor columns show
    // them: one per kind of string, or the one each piece of a flickering or
    // pre-wired LED has of its own.
    std::span<const StringResult> resistors() const
    {
        if (kinds.empty() && pieceResistor)
            return {&*pieceResistor, 1};
        return kinds;
    }
};

struct Totals {
    int groups = 0;          // groups that count
    int impossible = 0;      // groups left out
    int leds = 0;            // LEDs of the LedResistor groups
    int resistors = 0;
    int parts = 0;           // groups of ready-made parts that count
    double current = 0;      // amperes from the supply (each rail's groups through their rail)
    double power = 0;        // watts from the supply
    double ledPower = 0;     // watts reaching the LEDs of the LedResistor groups
    // ledPower over what the LedResistor groups draw where they are fed,
    // 0..1: how much of it their resistors waste. It is ledPower / power
    // when every group is a LED with its resistor on the supply. Empty
    // without such a group.
    std::optional<double> efficiency;
    std::string currentText;   // "162 mA", "1,25 A"
    std::string powerText;     // "1,94 W"
    std::string ledPowerText;
    std::string efficiencyText;  // "80 %"; "" with no load
    // With ready-made parts beside LEDs with resistors, one sentence: the
    // efficiency and ledPower leave the parts out, the power drawn does
    // not. "" otherwise.
    std::string efficiencyNote;
};

// What the supply makes of the load.
struct SupplyVerdict {
    bool ok = true;  // false: the adapter is too small, or the supply cannot be used
    // Adapter
    std::optional<double> ratingAmps;        // the typed rating, when it reads as a positive number
    // The smallest common rating that is enough, when the typed one is not
    // or none was typed.
    std::optional<double> neededRatingMa;
    // Battery and power bank: their evening's halfLightHours and evenings
    std::optional<double> hours;             // estimated hours until half light
    std::optional<double> evenings;          // whole evenings of eveningHours
    std::string text;   // one or two Italian sentences for the window and the page
    std::string note;   // for batteries: why the hours are an estimate
    // A power bank under its keep-on current: what happens and the remedy;
    // ok is then false, since the scene goes dark after a few seconds.
    std::string warning;
};

// One moment of the evening on a battery.
struct EveningPoint {
    double hours = 0;   // since it was switched on fresh
    double volts = 0;   // the battery's
    double amps = 0;    // the scene's, over the cycle when it has phases
    // The light, 1 at the start: the current through the LEDs with their
    // resistors and the strips, pre-wired and flickering LEDs (a scene of
    // fixed loads alone follows its current).
    double light = 0;
};

// The scene on a battery or a power bank, from the chemistry's discharge
// curve and how the load follows the voltage.
struct EveningResult {
    bool present = false;             // a battery or power bank with a capacity and a load
    bool averaged = false;            // the load is the phases' average
    std::vector<EveningPoint> points; // from fresh to out, at most eveningPoints
    // The light is down to half; the light is out (under 5 %), or the
    // battery is empty. Empty beyond a million hours, which the text tells
    // as more than 100000.
    std::optional<double> halfLightHours;
    std::optional<double> outHours;
    std::optional<double> evenings;   // whole evenings of eveningHours before half light
    // "Metà luce dopo circa 31 ore, spenta dopo circa 45 ore: 7 sere da 4 ore."; "batteria scarica
    // dopo" when it empties first, "Luce sopra la metà per …" when the light never halves.
    std::string text;
    std::string note;                 // that it is an estimate, and from what
};
inline constexpr std::size_t eveningPoints = 200;

// One phase of the cycle: what is lit and what it draws from the supply
// (each rail's groups through their rail).
struct PhaseLoad {
    std::string name;
    double share = 0;              // 0..1 of the cycle, as typed (shares may not add up)
    double current = 0;            // amperes from the supply, brightness included
    double power = 0;              // watts from the supply
    std::vector<int> groupsOn;     // indexes of the groups lit in it
    std::string currentText;       // "162 mA"
    std::string powerText;         // "1,94 W"
    std::string groupsText;        // "Stella cometa, Angelo" or "nessun gruppo"
    std::string lengthText;        // how long it lasts in the cycle: "1 min 36 s"
};

struct CycleResult {
    std::vector<PhaseLoad> phases;   // one per phase of the plan, same order
    int worst = -1;                  // the phase drawing most; -1 with no phases
    double averageCurrent = 0;       // amperes over the cycle, weighted by the shares
    double averagePower = 0;         // watts from the supply over the cycle
    std::string averageText;         // "97,3 mA"
    double sharesTotal = 0;          // percent, as typed
    // "La fase più pesante è la notte: 226 mA, il 40 % più della media."
    std::string worstText;
    std::string sharesNotice;        // said when the shares do not add up to 100 %; else ""
    std::string lengthText;          // the cycle's length: "8 min"
};

// One rail of the plan, in the plan's order.
struct RailResult {
    RailKind kind = RailKind::None;
    std::string name;                // "Linea 5 V", as the window lists it (railName)
    std::string reason;              // why it cannot work (not below the supply, ...); "" when it can
    double volts = 0;
    double outputCurrent = 0;        // amperes its groups draw, worst phase
    double inputCurrent = 0;         // amperes it takes from the supply, worst phase
    double heatWatts = 0;            // Linear: (Vin - Vout) * I; StepDown: its losses
    bool needsHeatsink = false;      // Linear above about 1 W
    std::string text;                // one or two Italian sentences; "" when reason says why it cannot work
    // Where it is bought: "Regolatore lineare 5 V (7805)", "Modulo step-down 5 V";
    // "" for a rail without a regulator.
    std::string item;
    std::string heatText;            // "0,875 W"; "" when the rail cannot be made
};

// One row of the controller's table: a group on an output.
struct ControllerRow {
    int group = 0;                   // index into the plan's groups
    std::string output{};              // as typed; "" when the group is on no output
    std::string phasesText;          // "tramonto 100 %, notte 30 %" or "sempre"
    double current = 0;              // amperes the output carries when lit at full brightness
    std::string currentText;
    bool overLimit = false;          // more than the output's limit allows
    std::string limitText;           // "pin di microcontrollore, 20 mA al massimo" or ""
};

struct PlanResult {
    std::string supplyReason;            // empty when the supply voltage is usable
    std::vector<std::string> supplyNotices;
    std::vector<GroupResult> groups;     // one per group of the plan, same order
    Totals totals;                       // everything lit at once, as before
    CycleResult cycle;                   // the adapter is sized for cycle.worst, a battery by the average
    std::vector<RailResult> rails;       // one per rail of the plan, same order
    std::vector<ControllerRow> controller;  // one per group that counts, in the plan's order
    SupplyVerdict verdict;
    SupplyRange range;                   // what the supply really gives
    EveningResult evening;
    FuseResult mainFuse;                 // for the heaviest phase, at the supply
};

// The rail feeding a group, as computed; nullptr when the supply feeds it
// directly (or the group's rail is not one of the plan's).
const RailResult* railFeeding(const Plan& plan, const PlanResult& result, std::size_t group);

// Computes everything. Cheap enough to call after every edit.
PlanResult computePlan(const Plan& plan, std::string_view decimalSeparator);
// The same after an edit that changed the input of the group at `redo`
// alone (none: of no group), and nothing else a group's own results read:
// the other groups' results are taken from `previous`, the plan's result
// before the edit, and only the totals, the cycle and the evening are
// worked out again. A group's results read its own input, the supply, the
// lines, the phases and the wires' margin; the evening's hours and the
// controller reach the totals only. previous is taken apart: move it in.
PlanResult computePlan(const Plan& plan, std::string_view decimalSeparator, PlanResult previous,
                       std::optional<std::size_t> redo);

// "120 Ohm", "4,7 kOhm", "1 MOhm": a resistor as it is bought.
std::string resistorText(double ohms, std::string_view decimalSeparator);
