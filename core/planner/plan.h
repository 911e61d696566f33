#pragma once

// The planner: every light of the scene on one supply.
//
// A Plan is what the user typed: a supply and groups of LEDs. Numbers stay
// the texts as typed, so a file gives back what was on screen; they are read
// the Italian way by readPlanNumber ("4,5" and "4.5" alike). Here are the
// model and the rules it is held to; computePlan turns a Plan into results
// (core/planner/plan_result.h), every resistor of a string from
// computeSeries on the values read, written as the calculator would be given
// them ("4.5", "0.02"), so the planner and the calculator cannot disagree.
// The shopping list (plan_list.h) and the file (plan_file.h) build on these.
//
// All texts handed back are whole UTF-8, Italian, with the decimal separator
// passed in; no result holds an infinity or a NaN.

#include <array>
#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/controller/kinds.h"

// ---------------------------------------------------------------------------
// The model

// What feeds the scene. The first two are those every plan has had, so that
// an earlier file keeps its meaning: Adapter is a regulated (switching)
// adapter, the usual kind today. Everything a kind does is one row of
// supplyKinds(); a new kind is an enumerator (Last follows it) and a row.
enum class SupplyKind {
    Adapter,             // "alimentatore stabilizzato": its label's voltage within a few per cent
    Battery,             // "batteria": cells of a chemistry, from fresh to empty
    UnregulatedAdapter,  // "alimentatore non stabilizzato": higher than its label at a light load
    Transformer,         // "trasformatore (alternata)": V~ on its label, rectified by a bridge
    PowerBank,           // "power bank": 5 V from a lithium cell, until it is empty or switches off
    // "trasformatore elettronico (alogene)": V~ at a high frequency, for
    // halogen lamps; it starts only above a minimum load.
    ElectronicTransformer,
    Last = ElectronicTransformer,
};

// How a supply's voltage moves between the low and the high end of the
// evening; supplyRange works the range out from the model and the row's
// shares.
enum class RangeModel {
    Tolerance,  // regulated: the label, within `below` and `above` of it
    LoadSag,    // `above` the label at a light load, `below` it at the rated load
    Rectified,  // V~ through a bridge: the peak less bridgeDropVolts, `below` it at the rated load
    Cells,      // cells of a chemistry: from its curve's first volts to its last
};

struct SupplyKindInfo {
    SupplyKind kind;
    std::string_view name;      // shown and listed: "alimentatore stabilizzato"
    std::string_view fileName;  // in a .presepio file: "adapter"
    int sinceVersion;           // the file format version that brought it
    std::string_view listWord;  // the shopping list's item: "Alimentatore 12 V"
    bool alternating;           // V~ on its label, made direct by a bridge and a capacitor
    bool rated;                 // has a rated current (adapters, transformer)
    bool capacity;              // has a capacity in mAh and an evening (battery, power bank)
    bool cells;                 // of cells of a chemistry, whose curve its evening follows
    // Sits at its high end whenever the load is light, so a string's
    // resistor is raised for it and the proposal keeps the LED's maximum
    // there; on the others the nominal choice stays and the row is marked.
    bool sizedForHigh;
    RangeModel range;
    double below = 0;           // share under the label at the low end
    double above = 0;           // share over the label at the high end
    // One sentence on where the range comes from: {below} and {above} are
    // the shares as percentages; a rectified one also has {label} (its V~),
    // {high}, {bridge} and {bridgeVolts}. Cells: said from the chemistry.
    std::string_view rangeWhy{};
    // How the texts about the supply's ends name them, low and high.
    std::string_view lowEnd{};
    std::string_view highEnd{};
    // Rated kinds: the load is compared with the rating times this
    // (transformerRmsFactor behind a bridge, else 1), and the verdict names
    // the kind: "L'alimentatore", "un alimentatore", "alimentatori".
    double ratingFactor = 1;
    std::string_view called{};
    std::string_view one{};
    std::string_view many{};
    // What the main fuse sits right after: "l'alimentatore", "il ponte raddrizzatore".
    std::string_view fuseAfter{};
    // Kinds with a capacity that are not cells: the share of the label's
    // mAh delivered, the current under which it switches itself off (0:
    // never), and the note on its estimate ({share} the share as a
    // percentage).
    double usableShare = 0;
    double keepOnMa = 0;
    std::string_view eveningNote{};
    // "della batteria": whose capacity is asked for.
    std::string_view ofIt{};
    // The evening when the light stays full until it goes: "poi il power bank si spegne".
    std::string_view goesOut{};
    // Its voltage with nothing connected may be typed as a meter shows it
    // (Supply::noLoadVoltage); without it `above` is the typical rise, which
    // rangeWhy says in {idle}.
    bool noLoad = false;
    // The least load it starts with, watts (0: none); Supply::minimumLoadW
    // may give its own.
    double minimumLoadW = 0;
    // Its bridge's ripple, hertz: twice the mains' 50 Hz, from which the
    // shopping list sizes the bridge and its smoothing capacitor; 0 where
    // the list does not size them.
    double rippleHz = 0;

    bool regulated() const { return range == RangeModel::Tolerance; }
};
// In the order the window lists them.
std::span<const SupplyKindInfo> supplyKinds();
const SupplyKindInfo& supplyKindInfo(SupplyKind kind);
// The kind a file names so; empty for a name no kind has.
std::optional<SupplyKind> supplyKindFiled(std::string_view fileName);

// The chemistry of a battery's cells.
enum class Chemistry { Alkaline, NiMH, Lead, Last = Lead };

// One point of a cell's discharge curve: volts per cell once this share of
// its usable capacity is used (0 fresh, 1 empty).
struct CurvePoint {
    double used;
    double volts;
};

struct ChemistryInfo {
    Chemistry chemistry;
    std::string_view name;     // "alcaline", "NiMH ricaricabili", "piombo sigillato": shown and listed
    std::string_view fileName; // in a .presepio file: "alkaline", "nimh", "lead"
    double cellVolts;          // nominal volts of one cell: 1.5, 1.2, 2
    double usableShare;        // share of the label capacity delivered at a scene's currents
    std::span<const CurvePoint> curve;  // from used 0 to used 1, volts falling
    std::string_view source;   // Italian: where the figures come from
    // The share of its charge a cell loses by itself in a month (30.4 days),
    // counted in the evening's estimate, and how the note says it.
    double selfDischargePerMonth = 0;
    std::string_view selfDischargeText = "";
    // The word a preset's name says it by ("nimh", "piombo", in lower
    // case); empty for the cells a battery is taken to have unless told.
    std::string_view presetWord{};
    // How the range's sentence says the battery, and it full and empty:
    // "Pile alcaline", "nuove", "scariche".
    std::string_view called{};
    std::string_view full{};
    std::string_view empty{};
};
std::span<const ChemistryInfo> chemistries();
const ChemistryInfo& chemistryInfo(Chemistry chemistry);
// The chemistry a file names so; empty for a name no chemistry has.
std::optional<Chemistry> chemistryFiled(std::string_view fileName);
// What a battery of a plan written before chemistries most likely was:
// sealed lead at 6, 12 or 24 V (the lead preset), alkaline otherwise.
Chemistry likelyChemistry(std::string_view voltage);

struct Supply {
    SupplyKind kind = SupplyKind::Adapter;
    std::string voltage = "12";  // volts; V~ on a transformer's label
    std::string ratingMa;        // adapters, transformer: rated current in mA; blank when not known
    std::string capacityMah;     // battery, power bank: the capacity on its label, mAh
    Chemistry chemistry = Chemistry::Alkaline;  // battery only
    // After the first fields, so that a supply is still written as before.
    // Unregulated adapter (V) and transformer (V~): the voltage a meter
    // shows with nothing connected ("misurata a vuoto"); blank takes the
    // typical rise of small units.
    std::string noLoadVoltage{};
    // Transformer: rectified by a bridge and a capacitor; without one its
    // alternating voltage cannot feed LEDs.
    bool bridge = true;
    // Power bank: the current below which it switches itself off; blank
    // takes powerBankKeepOnMa.
    std::string keepOnMa{};
    // Electronic transformer: the least load on its label, watts; blank
    // takes its kind's.
    std::string minimumLoadW{};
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
enum class LedColour { Rosso, Arancione, Giallo, Verde, Blu, Bianco, BiancoCaldo, UV, Altro, Last = Altro };

struct LedColourInfo {
    LedColour colour;
    std::string_view name;       // "bianco caldo": shown, listed, and written in files
    std::string_view typicalVf;  // volts at 20 mA, as typed: "3.2"; "" for Altro
    // The forward voltages such LEDs are sold with; a typed one outside them
    // gets a notice. Both 0 for Altro, which has no range.
    double lowestVf = 0;
    double highestVf = 0;
    // The colour said of one LED and of several: "bianco caldo", "bianchi caldi".
    std::string_view one{};
    std::string_view many{};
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
    Last = FixedLoad,
};

// The figures a group is typed with, each a cell of the groups' table or a
// box of the selected group's part. Which of them a kind has, and what it
// calls each, is its row of groupKinds().
enum class GroupFigure {
    Colour,
    ForwardVoltage,
    Current,        // per LED, per segment, per piece or the whole load, as the kind's name says
    Count,          // LEDs or pieces
    PerString,
    RatedVoltage,   // the label's voltage, or the highest supply it takes
    Length,
    Segment,
    WattsPerMetre,  // a strip's, from its label; given, it replaces the current
    Last = WattsPerMetre,
};
inline constexpr std::size_t groupFigureCount = static_cast<std::size_t>(GroupFigure::Last) + 1;

struct GroupKindInfo {
    GroupKind kind;
    std::string_view name;  // shown, listed, and written in files
    // LEDs with a resistor per string, worked out by the calculator; the
    // others are ready-made parts that only draw their current.
    bool leds = false;
    // Gives light, so that its light follows the supply over the evening;
    // a fixed load only draws its current.
    bool lit = true;
    // Its rated voltage is the highest supply it takes, and it works from
    // flickerLowestVolts up (a flickering LED); else it wants its rated
    // voltage within partVoltageTolerance.
    bool ratedIsHighest = false;
    // How a reason names a part, {volts} its rated voltage: "una striscia da
    // {volts}"; empty for LEDs with resistors.
    std::string_view called{};
    // What it is called is feminine ("una striscia"): "va messa", not "va messo".
    bool feminine = false;
    // On a supply above its highest each piece is given a resistor of its
    // own (see flickerForwardVolts) instead of being refused.
    bool resistorAbove = false;
    // Its light follows the brightness a controller's PWM sets; a
    // flickering LED's own circuit and a fixed load are only switched.
    bool dimmable = true;
    // A part's row of the shopping list: its item and its detail, and the
    // detail when its watts per metre replace its current. {volts} is its
    // rated voltage, {mA} its current as typed, {wpm} its watts per metre,
    // {current} what it draws, {cm} and {segments} a strip's cut length and
    // segments, {name} the group's name (or the kind's when it has none).
    // It is bought by the piece when it has a count, else as one.
    std::string_view listItem{};
    std::string_view listDetail{};
    std::string_view listDetailByWatts{};
    // What each figure is called for this kind, in GroupFigure's order, as
    // the notices, the boxes and the undo steps name it ("Corrente per
    // segmento", "Tensione massima"); empty for a figure it does not have.
    std::array<std::string_view, groupFigureCount> figures{};
};
std::span<const GroupKindInfo> groupKinds();
const GroupKindInfo& groupKindInfo(GroupKind kind);
std::optional<GroupKind> groupKindNamed(std::string_view name);

struct Group;

// Whether this group uses the figure: its kind has it, and for a strip whose
// watts per metre are given, not its current. A figure it does not use is
// greyed in the table and hidden in the form, and the page leaves it out.
bool usesFigure(const Group& group, GroupFigure figure);
// The figure's name for a kind; empty when the kind does not have it.
std::string_view figureName(GroupKind kind, GroupFigure figure);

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
enum class OutputLimit { None, MicrocontrollerPin, MosfetModule, Relay, Last = Relay };
struct OutputLimitInfo {
    OutputLimit limit;
    std::string_view name;  // "pin di microcontrollore": shown, listed, in files
    double maxAmps;         // 0 for None
    std::string_view remedy{};  // what to do when a group draws more: "dividere il gruppo su più uscite"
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
    // Fed from one of the plan's rails instead of the supply: its index in
    // Plan::rails; empty for the supply. Removing a rail puts its groups
    // back on the supply (removeRail), so that none is left on nothing.
    std::optional<std::size_t> rail{};
    // The controller's output that switches it ("" when none) and what that
    // output can take.
    std::string output{};
    OutputLimit outputLimit = OutputLimit::None;
    // The wire from the supply to the group: its length one way, in metres,
    // and its cross-section as typed (readWireSection); blank when not given.
    std::string wireLengthM{};
    std::string wireSection{};
    // How the controller plays it (core/controller): an effect; a start this
    // many seconds into each phase (the houses one after the other); its
    // own fade in seconds, slower than the scene's; an event's moments, in
    // percent of each phase it is lit in; a fire's second output. Blank
    // texts take the defaults: at once, the scene's fade, 0 to 100 %.
    controller::Effect effect = controller::Effect::None;
    std::string offsetSeconds{};
    std::string fadeSeconds{};
    std::string eventFromPercent{};
    std::string eventToPercent{};
    std::string output2{};
    bool operator==(const Group&) const = default;
};

// One phase of the day's cycle, with its share of the cycle's time.
struct Phase {
    std::string name;
    std::string sharePercent;
    // The fade into it, seconds; blank takes a tenth of the shorter of the
    // two phases it joins.
    std::string transitionSeconds{};
    bool operator==(const Phase&) const = default;
};

// alba 20 %, giorno 35 %, tramonto 15 %, notte 30 %.
std::vector<Phase> defaultPhases();
inline constexpr std::size_t maxPhases = 12;

// A lower voltage made from the supply for some groups, by a regulator of
// its own. None is a line without one, as an earlier file may have left a
// group on it: its groups cannot be lit until a kind is chosen.
enum class RailKind { None, Linear, StepDown, Last = StepDown };
struct RailKindInfo {
    RailKind kind;
    std::string_view name;      // as the window lists it: "regolatore lineare"
    std::string_view fileName;  // in a .presepio file: "linear"
    double headroomVolts;       // how far its input must stay above its output; 0 for None
    bool efficiency;            // has an efficiency (a step-down module), else its current goes through
    // The capacitors the shopping list buys with it, at its input and its
    // output, microfarads, and what they are ("ceramico"); 0 for None.
    double inputMicrofarads = 0;
    double outputMicrofarads = 0;
    std::string_view capacitorKind{};
};
// In RailKind's order, as the window lists them.
std::span<const RailKindInfo> railKinds();
const RailKindInfo& railKindInfo(RailKind kind);
// The kind a file names so; empty for a name no kind has.
std::optional<RailKind> railKindFiled(std::string_view fileName);
struct Rail {
    RailKind kind = RailKind::None;
    std::string voltage = "5";
    std::string efficiencyPercent = "85";  // StepDown only
    bool operator==(const Rail&) const = default;
};

// A plan has at most this many rails beside its supply: a 5 V and a 12 V
// line, a 3,3 V one for a board, and one to spare.
inline constexpr std::size_t maxRails = 4;

struct Plan {
    Supply supply;
    std::vector<Group> groups;
    std::string eveningHours = "4";  // battery: hours of light per evening
    std::vector<Phase> phases = defaultPhases();
    // Each fed from the supply, none from another; in the order they were
    // added, which names them when two share a voltage.
    std::vector<Rail> rails;
    // The most a group's wire may drop, percent of the voltage feeding it;
    // the proposed section keeps within it.
    std::string wireDropPercent = "3";
    // The controller that runs the cycle: its board, how it is fed, and the
    // cycle's length in minutes as typed (1 to 1440).
    controller::Board board = controller::Board::Uno;
    controller::BoardFeed boardFeed = controller::BoardFeed::Usb;
    std::string cycleMinutes = "8";
    bool operator==(const Plan&) const = default;
};

// How the window and the sentences name a rail: "Linea 5 V", or "Linea 2,
// 5 V" when another line reads as the same voltage, "Linea 2" when its
// voltage is no number.
std::string railName(const Plan& plan, std::size_t index, std::string_view decimalSeparator);

// The rail a group is on; nullptr when the supply feeds it, or when its
// index names no rail of the plan (computePlan then refuses the group).
const Rail* railOf(const Plan& plan, const Group& group);

// Takes a rail out of the plan: the groups it fed go back on the supply
// (their indexes are handed back, in order, for the window to say so), and
// those on the rails after it follow their rail's new index.
std::vector<std::size_t> removeRail(Plan& plan, std::size_t index);
// What taking that rail away does, said before it is done: "Linea 5 V
// tolta: «Fuoco» e «Lanterne» tornano sull'alimentazione."; "" when no
// group is on it.
std::string railRemovalText(const Plan& plan, std::size_t index, std::string_view decimalSeparator);

// Field names used in notices and as the cells' accessible names.
inline constexpr std::string_view fieldSupplyVoltage = "Tensione di alimentazione";
inline constexpr std::string_view fieldRating = "Corrente nominale";
inline constexpr std::string_view fieldCapacity = "Capacità";
inline constexpr std::string_view fieldEveningHours = "Ore per sera";
inline constexpr std::string_view fieldColour = "Colore";
inline constexpr std::string_view fieldForwardVoltage = "Tensione LED";
inline constexpr std::string_view fieldCurrent = "Corrente LED";
inline constexpr std::string_view fieldCount = "Numero di LED";
inline constexpr std::string_view fieldPerString = "LED per stringa";
inline constexpr std::string_view fieldRatedVoltage = "Tensione nominale";
inline constexpr std::string_view fieldMaximumVoltage = "Tensione massima";
inline constexpr std::string_view fieldSegmentCurrent = "Corrente per segmento";
inline constexpr std::string_view fieldPartCurrent = "Corrente per pezzo";
inline constexpr std::string_view fieldLoadCurrent = "Corrente del carico";
inline constexpr std::string_view fieldPieces = "Numero di pezzi";
inline constexpr std::string_view fieldLength = "Lunghezza";
inline constexpr std::string_view fieldSegment = "Lunghezza del segmento";
inline constexpr std::string_view fieldWattsPerMetre = "Watt al metro";
inline constexpr std::string_view fieldBrightness = "Luminosità";
inline constexpr std::string_view fieldShare = "Quota della fase";
inline constexpr std::string_view fieldRailVoltage = "Tensione della linea";
inline constexpr std::string_view fieldEfficiency = "Rendimento";
inline constexpr std::string_view fieldWireLength = "Lunghezza del filo";
inline constexpr std::string_view fieldWireSection = "Sezione del filo";
inline constexpr std::string_view fieldWireDrop = "Caduta massima nei fili";
inline constexpr std::string_view fieldNoLoadVoltage = "Tensione misurata a vuoto";
inline constexpr std::string_view fieldKeepOn = "Corrente minima del power bank";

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
// On a supply above its highest, a flickering or pre-wired LED is given a
// resistor of its own per piece, one for several making them flicker in
// step and share their current unevenly (a flickering LED also on a supply
// that sits at a high end above it: an unregulated adapter, a
// transformer), sized at the piece's current and
// at the voltage it takes: a flickering LED's typical 3 V (its chip and LED
// together, at 20 mA), a pre-wired LED's rating. Below its lowest it stays
// dark: a resistor only takes voltage away.
inline constexpr double flickerForwardVolts = 3.0;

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

// ---------------------------------------------------------------------------
// Supplies beyond their label, wires and fuses

// A regulated adapter's and a power bank's tolerance either way; an
// unregulated adapter's sag at its rated load; a transformer's bridge and
// its sag at its rated load. With no load, unless a measured voltage is
// typed, an unregulated adapter gives unregulatedNoLoadRise more than its
// label and a transformer transformerNoLoadRise more than its V~, what
// meters show on small units. Sources: a support note on
// music-group.force.com, a "9 V 500 mA" adapter read at 13,6 V unloaded
// (+51 %), and
// answers on instructables.com ("12 V" wall adapters read at 18 V, +50 %)
// and forums.parallax.com ("9 V" at 9-13 V): +50 %. A small 12 V~ unit at
// 13-14 V~ (17-18 V after the bridge): +12 %, an estimate for the tens of
// VA a scene takes; smaller ones rise more (the openenergymonitor.org
// forum: about +20 % for a 9 V~ plug-in unit; the PTC7 7 VA PCB toroid's
// datasheet: 12 V at full load, 15,6 V with none, +30 %). A string's
// resistor is then checked at that voltage, since such a supply sits near
// it whenever the load is light.
inline constexpr double regulatedTolerance = 0.05;
inline constexpr double unregulatedNoLoadRise = 0.50;
inline constexpr double unregulatedFullLoadSag = 0.05;
inline constexpr double bridgeDropVolts = 1.4;
inline constexpr double transformerFullLoadSag = 0.10;
inline constexpr double transformerNoLoadRise = 0.12;
// An electronic transformer for 12 V halogen lamps starts only with a load
// of at least this many watts, the figure most of their labels give (20-60
// or 20-105 W).
inline constexpr double electronicMinimumLoadW = 20;
// Behind a bridge and a smoothing capacitor the transformer's winding
// carries about this many times the direct current (it flows in short
// peaks), so its rating is compared with the load times this.
inline constexpr double transformerRmsFactor = 1.6;

// An indicator LED's highest continuous current (its datasheet's absolute
// maximum): a string above it, or above its own current when that is
// higher, at the supply's high end is marked. A string under
// lowestPlausibleMa at the low end is marked dark: it barely shows ("quasi
// spenta"). Below ledDarkMa, a two-hundredth of an indicator's 20 mA, it
// looks off beside the other lights of a scene ("spenta"). Away from their
// nominal the strings' currents follow their LEDs' curves (ledcurve.h).
inline constexpr double ledMaximumMa = 30;
inline constexpr double ledDarkMa = 0.1;
// Over an evening on cells the scene's light, against the start, is "metà
// luce" at eveningHalfLight and out ("spenta") below eveningOutLight.
inline constexpr double eveningHalfLight = 0.5;
inline constexpr double eveningOutLight = 0.05;

// A power bank delivers this share of its label's mAh (which count its 3.7 V
// cell, not its 5 V output, through a converter), and switches itself off
// when the scene draws less than its keep-on current: typed, or
// powerBankKeepOnMa, the lowest of the 50-100 mA that users report.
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

// A branch's fuse is the smallest one sold (5 x 20 mm glass, fast) at or
// above fuseLoadFactor times its load.
inline constexpr double fuseLoadFactor = 1.25;
