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

// What feeds the scene. The first two are those every plan has had, so that
// an earlier file keeps its meaning: Adapter is a regulated (switching)
// adapter, the usual kind today.
enum class SupplyKind {
    Adapter,             // "alimentatore stabilizzato": its label's voltage within a few per cent
    Battery,             // "batteria": cells of a chemistry, from fresh to empty
    UnregulatedAdapter,  // "alimentatore non stabilizzato": higher than its label at a light load
    Transformer,         // "trasformatore (alternata)": V~ on its label, rectified by a bridge
    PowerBank,           // "power bank": 5 V from a lithium cell, until it is empty or switches off
};

struct SupplyKindInfo {
    SupplyKind kind;
    std::string_view name;  // shown and listed: "alimentatore stabilizzato"
    bool rated;             // has a rated current (adapters, transformer)
    bool capacity;          // has a capacity in mAh (battery, power bank)
};
// In the order the window lists them.
std::span<const SupplyKindInfo> supplyKinds();
const SupplyKindInfo& supplyKindInfo(SupplyKind kind);

// The chemistry of a battery's cells.
enum class Chemistry { Alkaline, NiMH, Lead };

// One point of a cell's discharge curve: volts per cell once this share of
// its usable capacity is used (0 fresh, 1 empty).
struct CurvePoint {
    double used;
    double volts;
};

struct ChemistryInfo {
    Chemistry chemistry;
    std::string_view name;     // "alcaline", "NiMH ricaricabili", "piombo sigillato": shown and listed
    double cellVolts;          // nominal volts of one cell: 1.5, 1.2, 2
    double usableShare;        // share of the label capacity delivered at a scene's currents
    std::span<const CurvePoint> curve;  // from used 0 to used 1, volts falling
    std::string_view source;   // Italian: where the figures come from
};
std::span<const ChemistryInfo> chemistries();
const ChemistryInfo& chemistryInfo(Chemistry chemistry);
// What a battery of a plan written before chemistries most likely was:
// sealed lead at 6, 12 or 24 V (the lead preset), alkaline otherwise.
Chemistry likelyChemistry(std::string_view voltage);

struct Supply {
    SupplyKind kind = SupplyKind::Adapter;
    std::string voltage = "12";  // volts; V~ on a transformer's label
    std::string ratingMa;        // adapters, transformer: rated current in mA; blank when not known
    std::string capacityMah;     // battery, power bank: the capacity on its label, mAh
    Chemistry chemistry = Chemistry::Alkaline;  // battery only
    bool operator==(const Supply&) const = default;
};

// A preset fills kind, voltage and (for batteries) a typical label capacity;
// the user may change any of them afterwards.
struct SupplyPreset {
    std::string_view name;         // "3 pile stilo AA", shown after the voltage
    SupplyKind kind;
    std::string_view voltage;      // as it would be typed: "4.5"
    std::string_view capacityMah;  // "" for adapters
    Chemistry chemistry = Chemistry::Alkaline;  // batteries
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

// What a group is. LedResistor is LEDs wired in strings with a resistor
// each, worked out by the calculator's code; the others are bought ready
// and only draw their current.
enum class GroupKind {
    LedResistor,  // "LED con resistenza"
    Strip,        // "Striscia LED": cut in segments, rated 5, 12 or 24 V
    PreWired,     // "LED con resistenza già montata" ("nano" LEDs): rated voltage, mA each
    Flicker,      // "LED tremolante o lampeggiante": its own maximum supply, typical mA
    FixedLoad,    // "Carico fisso": a controller, relays, a motor, a pump
};

struct GroupKindInfo {
    GroupKind kind;
    std::string_view name;  // shown, listed, and written in files
};
std::span<const GroupKindInfo> groupKinds();
const GroupKindInfo& groupKindInfo(GroupKind kind);
std::optional<GroupKind> groupKindNamed(std::string_view name);

struct Group;

// A ready-made part with the figures its kind of label or datasheet usually
// gives; presetGroup fills a group with them, and the user may change any.
struct PartPreset {
    std::string_view name;          // "striscia LED 12 V (60 LED/m, taglio ogni 5 cm)"
    GroupKind kind;
    std::string_view ratedVoltage;  // as typed: "12"; the highest supply for Flicker
    std::string_view currentMa;     // per segment (Strip), each (PreWired, Flicker), the whole load (FixedLoad)
    std::string_view segmentCm;     // Strip only: where it may be cut; "" otherwise
    std::string_view lengthCm;      // Strip only: a length to start from; "" otherwise
    std::string_view source;        // Italian: where the figures come from, for the note
};
std::span<const PartPreset> partPresets();
// A group of the preset's kind and figures, lit sempre, named after the preset.
Group presetGroup(const PartPreset& preset);

// How a group takes part in one phase of the cycle.
struct PhaseUse {
    bool on = false;
    std::string brightnessPercent = "100";  // by PWM: 30 draws 30 % of the current on average
    bool operator==(const PhaseUse&) const = default;
};

// What limits one output of the controller that switches a group.
enum class OutputLimit { None, MicrocontrollerPin, MosfetModule, Relay };
struct OutputLimitInfo {
    OutputLimit limit;
    std::string_view name;  // "pin di microcontrollore": shown, listed, in files
    double maxAmps;         // 0 for None
};
std::span<const OutputLimitInfo> outputLimits();
const OutputLimitInfo& outputLimitInfo(OutputLimit limit);
std::optional<OutputLimit> outputLimitNamed(std::string_view name);

struct Group {
    std::string name;
    LedColour colour = LedColour::Rosso;
    std::string forwardVoltage;     // volts; blank takes the colour's typical value
    // Per LED (LedResistor, PreWired, Flicker), per segment (Strip, unless
    // wattsPerMetre is given), or the whole load (FixedLoad), milliampere.
    std::string currentMa = "20";
    std::string count = "1";        // LEDs (pieces, for PreWired and Flicker); a fraction is cut off
    std::string perString;          // LedResistor: LEDs in series per string; blank takes the proposal
    // After the LEDs' fields, so that a group is still written as before:
    // {name, colour, Vf, mA, count, per string}.
    GroupKind kind = GroupKind::LedResistor;
    // Ready-made parts: the voltage on the label (Strip, PreWired, FixedLoad)
    // or the highest supply it takes (Flicker).
    std::string ratedVoltage{};
    // Strip: its length and the length of one segment, cm, or the watts per
    // metre from its label (then currentMa is not used).
    std::string lengthCm{};
    std::string segmentCm{};
    std::string wattsPerMetre{};
    // The cycle: lit in every phase at full brightness, or as phases says
    // (one entry per phase of the plan, in its order; a missing one is off).
    bool always = true;
    std::vector<PhaseUse> phases{};
    // Fed from the plan's second rail instead of the supply.
    bool onRail = false;
    // The controller's output that switches it ("" when none) and what that
    // output can take.
    std::string output{};
    OutputLimit outputLimit = OutputLimit::None;
    // The wire from the supply to the group: its length one way, in metres,
    // and its cross-section as typed (readWireSection); blank when not given.
    std::string wireLengthM{};
    std::string wireSection{};
    bool operator==(const Group&) const = default;
};

// One phase of the day's cycle, with its share of the cycle's time.
struct Phase {
    std::string name;
    std::string sharePercent;
    bool operator==(const Phase&) const = default;
};

// alba 20 %, giorno 35 %, tramonto 15 %, notte 30 %.
std::vector<Phase> defaultPhases();
inline constexpr std::size_t maxPhases = 12;

// A lower voltage made from the supply for some groups.
enum class RailKind { None, Linear, StepDown };
struct Rail {
    RailKind kind = RailKind::None;
    std::string voltage = "5";
    std::string efficiencyPercent = "85";  // StepDown only
    bool operator==(const Rail&) const = default;
};

struct Plan {
    Supply supply;
    std::vector<Group> groups;
    std::string eveningHours = "4";  // battery: hours of light per evening
    std::vector<Phase> phases = defaultPhases();
    Rail rail;
    // The most a group's wire may drop, percent of the voltage feeding it;
    // the proposed section keeps within it.
    std::string wireDropPercent = "3";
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
inline constexpr std::string_view fieldRatedVoltage = "Tensione nominale";
inline constexpr std::string_view fieldSegmentCurrent = "Corrente per segmento";
inline constexpr std::string_view fieldPartCurrent = "Corrente per pezzo";
inline constexpr std::string_view fieldLoadCurrent = "Corrente del carico";
inline constexpr std::string_view fieldPieces = "Numero di pezzi";
inline constexpr std::string_view fieldLength = "Lunghezza";
inline constexpr std::string_view fieldSegment = "Lunghezza del segmento";
inline constexpr std::string_view fieldWattsPerMetre = "Watt al metro";
inline constexpr std::string_view fieldBrightness = "Luminosità";
inline constexpr std::string_view fieldShare = "Quota della fase";
inline constexpr std::string_view fieldRailVoltage = "Tensione della seconda linea";
inline constexpr std::string_view fieldEfficiency = "Rendimento";
inline constexpr std::string_view fieldWireLength = "Lunghezza del filo";
inline constexpr std::string_view fieldWireSection = "Sezione del filo";
inline constexpr std::string_view fieldWireDrop = "Caduta massima nei fili";

// ---------------------------------------------------------------------------
// Rules

// The LEDs of one string may take at most ledShareLimit (80 %) of the supply,
// as lowHeadroom in core/calculator/notice.h decides: with less left for the resistor,
// a small change of the supply moves the current a lot.

// An adapter is enough when the load is at most this share of its rating.
inline constexpr double adapterMaxLoad = 0.8;

// More LEDs than this in one group make the row impossible; the limit keeps
// every count well inside an int and every total finite.
inline constexpr int maxLedsPerGroup = 10000;

// No presepio runs on more than mains voltage: a supply above this, or a
// forward voltage, makes the plan or the row impossible.
inline constexpr double maxSupplyVolts = 1000;

// A ready-made part works on its rated voltage within this share either way
// (10.8-13.2 V for a 12 V strip): below it a strip or a pre-wired LED stays
// dark or nearly so, above it its resistors are driven past their current and
// it burns out. A flickering LED works from flickerLowestVolts up to the
// highest supply on its label and burns above it.
inline constexpr double partVoltageTolerance = 0.10;
inline constexpr double flickerLowestVolts = 2.0;

// Limits of a ready-made part's figures, keeping every sum finite.
inline constexpr double maxStripCm = 100000;        // a kilometre
inline constexpr double maxWattsPerMetre = 1000;

// The second rail. A 78xx linear regulator needs its input at least
// linearHeadroomVolts above its output and draws linearQuiescentMa itself; a
// TO-220 package without a heat sink gets rid of about heatsinkWatts. A
// small step-down module (buck) wants its input stepDownHeadroomVolts above
// its output.
inline constexpr double linearHeadroomVolts = 2.0;
inline constexpr double linearQuiescentMa = 5.0;
inline constexpr double heatsinkWatts = 1.0;
inline constexpr double linearMaxAmps = 1.0;        // a 7805's rating without forcing it
inline constexpr double stepDownHeadroomVolts = 1.5;

// Shares of the phases closer than this to 100 % add up.
inline constexpr double sharesSlackPercent = 0.5;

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

// A length typed in a box of centimetres, read as readPlanNumber reads it
// and then by its unit: "150", "150 cm", "1,5 m" and "1500 mm" are all
// 150 cm. Any other text after the number is named in `unknownUnit`, and
// the number taken as centimetres.
struct CentimetreReading {
    double centimetres = 0;
    std::string unknownUnit;  // "" when the text had no unit or a known one
};
CentimetreReading readCentimetres(std::string_view text);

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
// The real evening: supplies, wires and fuses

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
};
// Zero volts throughout for a voltage that cannot be used.
SupplyRange supplyRange(const Supply& supply, std::string_view decimalSeparator);

// A regulated adapter's and a power bank's tolerance either way; an
// unregulated adapter's rise at a light load and its sag at its rated
// load; a transformer's bridge and its sag at its rated load.
inline constexpr double regulatedTolerance = 0.05;
inline constexpr double unregulatedLightLoadRise = 0.17;
inline constexpr double unregulatedFullLoadSag = 0.05;
inline constexpr double bridgeDropVolts = 1.4;
inline constexpr double transformerFullLoadSag = 0.10;
// Behind a bridge and a smoothing capacitor the transformer's winding
// carries about this many times the direct current (it flows in short
// peaks), so its rating is compared with the load times this.
inline constexpr double transformerRmsFactor = 1.6;

// An indicator LED's highest continuous current (its datasheet's absolute
// maximum): a string above it, or above its own current when that is
// higher, at the supply's high end is marked. A string under
// lowestPlausibleMa at the low end is dark.
inline constexpr double ledMaximumMa = 30;

// A power bank delivers this share of its label's mAh (which count its 3.7 V
// cell, not its 5 V output, through a converter), and switches itself off
// when the scene draws less than powerBankKeepOnMa.
inline constexpr double powerBankUsableShare = 0.63;
inline constexpr double powerBankKeepOnMa = 50;

// Copper's resistivity at 20 degrees, ohm mm2 / m; both conductors count.
inline constexpr double copperOhmMm2PerMetre = 0.0175;

// A wire's cross-section as typed: "0,14" or "0,14 mm2" (mm2), "AWG 26" or
// "26 AWG", "smaltato 0,1 mm" or "ø 0,1 mm" (a diameter). Empty when it does
// not read as a section from 0.001 to 100 mm2.
std::optional<double> readWireSection(std::string_view text);

// Wires one can buy, thinnest first, as offered in the window's list; the
// proposed section is one of these.
struct WirePreset {
    std::string_view text;  // as typed into the cell: "0,14 mm²", "AWG 26", "smaltato 0,1 mm"
    double mm2;
};
std::span<const WirePreset> wirePresets();

// What a wire of this section carries without heating, amperes, for thin
// insulated wire bundled in a scene.
double wireAmpacity(double mm2);

// Fuses one can buy (5 x 20 mm glass, fast), amperes, smallest first; a
// branch's is the smallest at or above fuseLoadFactor times its load.
std::span<const double> fuseRatings();
inline constexpr double fuseLoadFactor = 1.25;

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

    double feedVolts = 0;   // the voltage feeding it: the supply's, or the rail's when onRail
    // Ready-made parts: segments of a strip, pieces of PreWired and Flicker,
    // 1 for a FixedLoad; 0 for LedResistor. Their wiringText says it:
    // "10 segmenti da 5 cm (50 cm)", "4 in parallelo".
    int pieces = 0;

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
};

struct Totals {
    int groups = 0;          // groups that count
    int impossible = 0;      // groups left out
    int leds = 0;            // LEDs of the LedResistor groups
    int resistors = 0;
    int parts = 0;           // groups of ready-made parts that count
    double current = 0;      // amperes from the supply (the rail's groups through the rail)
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
// (the rail's groups through the rail).
struct PhaseLoad {
    std::string name;
    double share = 0;              // 0..1 of the cycle, as typed (shares may not add up)
    double current = 0;            // amperes from the supply, brightness included
    double power = 0;              // watts from the supply
    std::vector<int> groupsOn;     // indexes of the groups lit in it
    std::string currentText;       // "162 mA"
    std::string powerText;         // "1,94 W"
    std::string groupsText;        // "Stella cometa, Angelo" or "nessun gruppo"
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
};

// The second rail, when the plan has one.
struct RailResult {
    std::string reason;              // why it cannot work (not below the supply, ...); "" when it can
    double volts = 0;
    double outputCurrent = 0;        // amperes its groups draw, worst phase
    double inputCurrent = 0;         // amperes it takes from the supply, worst phase
    double heatWatts = 0;            // Linear: (Vin - Vout) * I; StepDown: its losses
    bool needsHeatsink = false;      // Linear above about 1 W
    std::string text;                // one or two Italian sentences
    // Where it is bought: "Regolatore lineare 5 V (7805)", "Modulo step-down 5 V";
    // "" without a rail.
    std::string item;
    std::string heatText;            // "0,875 W"; "" without a rail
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
    RailResult rail;
    std::vector<ControllerRow> controller;  // one per group that counts, in the plan's order
    SupplyVerdict verdict;
    SupplyRange range;                   // what the supply really gives
    EveningResult evening;
    FuseResult mainFuse;                 // for the heaviest phase, at the supply
};

// Computes everything. Cheap enough to call after every edit.
PlanResult computePlan(const Plan& plan, std::string_view decimalSeparator);

// "120 Ohm", "4,7 kOhm", "1 MOhm": a resistor as it is bought.
std::string resistorText(double ohms, std::string_view decimalSeparator);

// ---------------------------------------------------------------------------
// Shopping list ("Lista della spesa")

// Part: a strip, pre-wired or flickering LEDs, a fixed load, the rail's
// regulator (last, so that the first kinds keep their numbers).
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
    // together) and the rail's regulator, the supply, the total. Impossible
    // groups are left out.
    std::vector<ShoppingRow> rows;
    std::string text;               // the same as plain text, one line per row, for the clipboard
};

ShoppingList shoppingList(const Plan& plan, const PlanResult& result, std::string_view decimalSeparator);

// ---------------------------------------------------------------------------
// Files (.presepio, JSON)

inline constexpr std::string_view planFileExtension = ".presepio";
inline constexpr std::string_view planFormatName = "luci-presepio";
// Version 2 adds group kinds, phases, the rail and the controller's outputs;
// a version 1 file opens as LEDs with resistors, lit sempre. Version 3 adds
// the supply kinds beyond the adapter and the battery, a battery's
// chemistry, each group's wire and the plan's margin for the wires' drop;
// an earlier file's adapter is a regulated one, its battery of the
// chemistry likelyChemistry gives, its groups without wires, its margin 3 %.
inline constexpr int planFormatVersion = 3;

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
