#pragma once

// The planner: every light of the scene on one supply.
//
// A Plan is what the user typed: a supply and groups of LEDs. Numbers stay
// the texts as typed, so a file gives back what was on screen; they are read
// the Italian way by readPlanNumber ("4,5" and "4.5" alike). computePlan
// turns a Plan into results; every resistor of a string comes from
// computeSeries on the values read, written as the calculator would be given
// them ("4.5", "0.02"), so the planner and the calculator cannot disagree.
//
// All texts handed back are whole UTF-8, Italian, with the decimal separator
// passed in; no result holds an infinity or a NaN.

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/table/colourcode.h"
#include "core/calculator/series.h"

// ---------------------------------------------------------------------------
// The model

enum class SupplyKind { Adapter, Battery };

struct Supply {
    SupplyKind kind = SupplyKind::Adapter;
    std::string voltage = "12";  // volts
    std::string ratingMa;        // adapter: rated current in mA; blank when not known
    std::string capacityMah;     // battery: the capacity on its label, mAh
    bool operator==(const Supply&) const = default;
};

// A preset fills kind, voltage and (for batteries) a typical label capacity;
// the user may change any of them afterwards.
struct SupplyPreset {
    std::string_view name;         // "3 pile stilo AA", shown after the voltage
    SupplyKind kind;
    std::string_view voltage;      // as it would be typed: "4.5"
    std::string_view capacityMah;  // "" for adapters
};

// 4.5 V (3 AA), 5 V USB, 9 V battery, 12 V adapter, 12 V lead battery, 24 V.
std::span<const SupplyPreset> supplyPresets();

// "4,5 V — 3 pile stilo AA": the voltage with the user's separator.
std::string supplyPresetLabel(const SupplyPreset& preset, std::string_view decimalSeparator);

// The supply a preset describes (rating blank, capacity the preset's).
Supply presetSupply(const SupplyPreset& preset);

// Index into supplyPresets() of the preset with this kind and a voltage that
// reads as the same number; empty for a typed supply.
std::optional<std::size_t> matchingSupplyPreset(const Supply& supply);

// The colours on offer, in this order in every list; Altro has no typical
// forward voltage and needs one typed.
enum class LedColour { Rosso, Arancione, Giallo, Verde, Blu, Bianco, BiancoCaldo, UV, Altro };

struct LedColourInfo {
    LedColour colour;
    std::string_view name;       // "bianco caldo": shown, listed, and written in files
    std::string_view typicalVf;  // volts at 20 mA, as typed: "3.2"; "" for Altro
    // The forward voltages such LEDs are sold with; a typed one outside them
    // gets a notice. Both 0 for Altro, which has no range.
    double lowestVf = 0;
    double highestVf = 0;
};

std::span<const LedColourInfo> ledColours();
const LedColourInfo& ledColourInfo(LedColour colour);
std::optional<LedColour> ledColourNamed(std::string_view name);

struct Group {
    std::string name;
    LedColour colour = LedColour::Rosso;
    std::string forwardVoltage;     // volts; blank takes the colour's typical value
    std::string currentMa = "20";   // per LED, milliampere
    std::string count = "1";        // LEDs in the group; a fraction is cut off
    std::string perString;          // LEDs in series per string; blank takes the proposal
    bool operator==(const Group&) const = default;
};

struct Plan {
    Supply supply;
    std::vector<Group> groups;
    std::string eveningHours = "4";  // battery: hours of light per evening
    bool operator==(const Plan&) const = default;
};

// Field names used in notices and as the cells' accessible names.
inline constexpr std::string_view fieldSupplyVoltage = "Tensione di alimentazione";
inline constexpr std::string_view fieldRating = "Corrente nominale";
inline constexpr std::string_view fieldCapacity = "Capacità";
inline constexpr std::string_view fieldEveningHours = "Ore per sera";
inline constexpr std::string_view fieldForwardVoltage = "Tensione LED";
inline constexpr std::string_view fieldCurrent = "Corrente LED";
inline constexpr std::string_view fieldCount = "Numero di LED";
inline constexpr std::string_view fieldPerString = "LED per stringa";

// ---------------------------------------------------------------------------
// Rules

// The LEDs of one string may take at most ledShareLimit (80 %) of the supply,
// as lowHeadroom in core/calculator/notice.h decides: with less left for the resistor,
// a small change of the supply moves the current a lot.

// An adapter is enough when the load is at most this share of its rating.
inline constexpr double adapterMaxLoad = 0.8;

// A battery is counted for this share of its label capacity (see SupplyVerdict::note).
inline constexpr double batteryUsableShare = 0.7;

// More LEDs than this in one group make the row impossible; the limit keeps
// every count well inside an int and every total finite.
inline constexpr int maxLedsPerGroup = 10000;

// No presepio runs on more than mains voltage: a supply above this, or a
// forward voltage, makes the plan or the row impossible.
inline constexpr double maxSupplyVolts = 1000;

// The most LEDs per string that keep the headroom rule on this supply, at
// most the group's count, at least 1 when one LED fits at all; empty when the
// group cannot be lit (see GroupResult::reason).
std::optional<int> proposedPerString(const Supply& supply, const Group& group);

// A planner cell's number, the Italian way: "4,5" and "4.5" are both four
// and a half, and no mark separates thousands ("1.000" is 1); otherwise
// readNumber's rules (blanks skipped, text after the number ignored). How a
// cell was read is told by readingSentence under ReadingRules::Planner
// (core/calculator/notice.h), as the calculator's boxes are.
double readPlanNumber(std::string_view text);

// What a row or the supply says of a value it can use but that is hardly
// what was meant: a current outside 1-30 mA (a LED for signalling; below 1 mA
// it barely shows, above 30 mA it burns or wants a constant-current driver),
// a forward voltage outside its colour's range, a resistor dissipating
// hotResistorWatts or more, hours per evening beyond a day or under a minute,
// a rating or capacity beyond maxSupplyFigure.
inline constexpr double lowestPlausibleMa = 1;
inline constexpr double highestPlausibleMa = 30;
inline constexpr double hotResistorWatts = 3.5;
inline constexpr double maxSupplyFigure = 1e9;  // mA of a rating, mAh of a capacity

// The power class the planner shows and lists: the calculator's powerRating
// ("1/4 W" ... "7 W", each class at least twice the power) below
// hotResistorWatts; above it the next class one can buy with the same
// margin: "10 W", "15 W", "20 W", "25 W", "50 W", "100 W", and "oltre 100 W"
// beyond. The calculator's own texts keep its bare number.
std::string buyableRating(double power, std::string_view decimalSeparator);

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

    double current = 0;     // amperes drawn by the group
    double ledPower = 0;    // watts reaching its LEDs
    double resistorPower = 0;
    std::string currentText;

    bool possible() const { return reason.empty(); }
};

struct Totals {
    int groups = 0;          // groups that count
    int impossible = 0;      // groups left out
    int leds = 0;
    int resistors = 0;
    double current = 0;      // amperes from the supply
    double power = 0;        // watts from the supply
    double ledPower = 0;     // watts reaching the LEDs
    std::optional<double> efficiency;  // ledPower / power, 0..1; empty with no load
    std::string currentText;   // "162 mA", "1,25 A"
    std::string powerText;     // "1,94 W"
    std::string ledPowerText;
    std::string efficiencyText;  // "80 %"; "" with no load
};

// What the supply makes of the load.
struct SupplyVerdict {
    bool ok = true;  // false: the adapter is too small, or the supply cannot be used
    // Adapter
    std::optional<double> ratingAmps;        // the typed rating, when it reads as a positive number
    // The smallest common rating that is enough, when the typed one is not
    // or none was typed.
    std::optional<double> neededRatingMa;
    // Battery
    std::optional<double> hours;             // estimated hours of light
    std::optional<double> evenings;          // whole evenings of eveningHours
    std::string text;   // one or two Italian sentences for the window and the page
    std::string note;   // for batteries: why the hours are an estimate
};

struct PlanResult {
    std::string supplyReason;            // empty when the supply voltage is usable
    std::vector<std::string> supplyNotices;
    std::vector<GroupResult> groups;     // one per group of the plan, same order
    Totals totals;
    SupplyVerdict verdict;
};

// Computes everything. Cheap enough to call after every edit.
PlanResult computePlan(const Plan& plan, std::string_view decimalSeparator);

// "120 Ohm", "4,7 kOhm", "1 MOhm": a resistor as it is bought.
std::string resistorText(double ohms, std::string_view decimalSeparator);

// ---------------------------------------------------------------------------
// Shopping list ("Lista della spesa")

enum class ShoppingKind { Resistor, Led, Supply, Total };

struct ShoppingRow {
    ShoppingKind kind;
    int quantity = 0;       // pieces; 1 for the supply, 0 for the total
    std::string item;       // "Resistenza 120 Ohm", "LED bianco", "Alimentatore 12 V", "Totale"
    std::string detail;     // "1/4 W", "3,2 V", "da almeno 500 mA", "8 resistenze e 22 LED; ..."
};

struct ShoppingList {
    // Resistors by value then power class, LEDs by colour (and forward
    // voltage), the supply, the total. Impossible groups are left out.
    std::vector<ShoppingRow> rows;
    std::string text;               // the same as plain text, one line per row, for the clipboard
};

ShoppingList shoppingList(const Plan& plan, const PlanResult& result, std::string_view decimalSeparator);

// ---------------------------------------------------------------------------
// Files (.presepio, JSON)

inline constexpr std::string_view planFileExtension = ".presepio";
inline constexpr std::string_view planFormatName = "luci-presepio";
inline constexpr int planFormatVersion = 1;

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
};

// Reads a file's contents. Never throws and never touches any other plan: a
// damaged, truncated, foreign, newer or absurd file gives an error message.
PlanParse parsePlan(std::string_view text);
