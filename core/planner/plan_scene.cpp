// The scene as it runs: the kinds of group, the phases of the cycle and the
// controller's outputs.
#include <algorithm>
#include <array>
#include <cstdlib>

#include "core/planner/plan.h"
#include "core/shared/enumtable.h"
#include "core/shared/plan_text.h"

namespace {

// Each kind's figures are named in GroupFigure's order: colour, forward
// voltage, current, count, per string, rated voltage, length, segment, watts
// per metre.
constexpr std::array<GroupKindInfo, 5> kinds{{
    {.kind = GroupKind::LedResistor,
     .name = "LED con resistenza",
     .leds = true,
     .figures = {fieldColour, fieldForwardVoltage, fieldCurrent, fieldCount, fieldPerString, "", "", "", ""}},
    {.kind = GroupKind::Strip,
     .name = "striscia LED",
     .called = "una striscia da {volts}",
     .feminine = true,
     .listItem = "Striscia LED {volts}, {cm} cm ({segments})",
     .listDetail = "{mA} mA per segmento",
     .listDetailByWatts = "{wpm} W/m",
     .figures = {"", "", fieldSegmentCurrent, "", "", fieldRatedVoltage, fieldLength, fieldSegment,
                 fieldWattsPerMetre}},
    {.kind = GroupKind::PreWired,
     .name = "LED già con resistenza",
     .called = "un LED già con resistenza da {volts}",
     .resistorAbove = true,
     .listItem = "LED già con resistenza {volts}",
     .listDetail = "{mA} mA",
     .figures = {fieldColour, "", fieldPartCurrent, fieldPieces, "", fieldRatedVoltage, "", "", ""}},
    {.kind = GroupKind::Flicker,
     .name = "LED tremolante o lampeggiante",
     .ratedIsHighest = true,
     .called = "un LED tremolante",
     .resistorAbove = true,
     .dimmable = false,
     .listItem = "LED tremolante",
     .listDetail = "{mA} mA, fino a {volts}",
     .figures = {fieldColour, "", fieldPartCurrent, fieldPieces, "", fieldMaximumVoltage, "", "", ""}},
    {.kind = GroupKind::FixedLoad,
     .name = "carico fisso",
     .lit = false,
     .called = "un carico da {volts}",
     .dimmable = false,
     .listItem = "{name}",
     .listDetail = "{current} a {volts}",
     .figures = {"", "", fieldLoadCurrent, "", "", fieldRatedVoltage, "", "", ""}},
}};
static_assert(enumtable::completeTable(kinds, &GroupKindInfo::kind));
// Every kind draws a current; a ready-made part has its label's voltage and
// LEDs with resistors have none.
static_assert(std::all_of(kinds.begin(), kinds.end(), [](const GroupKindInfo& k) {
    const auto has = [&](GroupFigure f) { return !k.figures[static_cast<std::size_t>(f)].empty(); };
    return !k.name.empty() && has(GroupFigure::Current) && has(GroupFigure::RatedVoltage) != k.leds &&
           k.called.empty() == k.leds && k.listItem.empty() == k.leds && k.listDetail.empty() == k.leds &&
           (k.lit || !k.dimmable) &&
           k.listDetailByWatts.empty() != has(GroupFigure::WattsPerMetre) &&
           (has(GroupFigure::WattsPerMetre) <= has(GroupFigure::Length));
}));

// What one output can switch without help, by what it usually is in a
// hobbyist's controller: an AVR-class microcontroller pin is rated 20 mA
// for a lasting load (40 mA is its absolute maximum); a small logic-level
// MOSFET module is safe to about 2 A without a heat sink; a relay module's
// contacts are commonly rated 10 A.
constexpr std::array<OutputLimitInfo, 4> limits{{
    {OutputLimit::None, "nessun limite", 0, ""},
    {OutputLimit::MicrocontrollerPin, "pin di microcontrollore", 0.020, "il pin comandi un modulo MOSFET o un relè"},
    {OutputLimit::MosfetModule, "modulo MOSFET", 2.0, "serve un relè o dividere il gruppo su più uscite"},
    {OutputLimit::Relay, "relè", 10.0, "dividere il gruppo su più uscite"},
}};
static_assert(enumtable::completeTable(limits, &OutputLimitInfo::limit));
// An output with a limit says what to do beyond it.
static_assert(std::all_of(limits.begin(), limits.end(),
                          [](const OutputLimitInfo& l) { return (l.maxAmps > 0) == !l.remedy.empty(); }));

constexpr std::array<RailKindInfo, 3> rails{{
    {RailKind::None, "nessuno", "none", 0, false},
    // A 78xx's datasheet asks for 0,33 µF at its input and 0,1 µF at its
    // output, close to its legs; a small step-down module has its own and is
    // given an electrolytic each side against the wires' length.
    {RailKind::Linear, "regolatore lineare", "linear", linearHeadroomVolts, false, 0.33, 0.1, "ceramico"},
    {RailKind::StepDown, "modulo step-down", "stepDown", stepDownHeadroomVolts, true, 100, 100, "elettrolitico"},
}};
static_assert(enumtable::completeTable(rails, &RailKindInfo::kind));

// Typical figures of the parts a presepio is built with, as their labels
// and the datasheets of their kind give them (see each source).
constexpr std::array<PartPreset, 10> parts{{
    {"striscia LED 12 V (2835, 60 LED/m, taglio ogni 5 cm)", GroupKind::Strip, "12", "20", "5", "50",
     "Strisce 12 V con LED 2835 a 60 LED/m: 3 LED e una resistenza tra due segni di taglio ogni 5 cm, "
     "20 mA per segmento, cioè 0,4 A e 4,8 W al metro come dicono le etichette."},
    {"striscia LED 5 V (60 LED/m, taglio ogni 5 cm)", GroupKind::Strip, "5", "60", "5", "50",
     "Strisce 5 V (USB) a 60 LED/m: ogni LED ha la sua resistenza, 3 per segmento da 5 cm; le etichette "
     "dicono da 4 a 6 W al metro, qui il più alto, 1,2 A al metro, cioè 60 mA per segmento."},
    {"striscia LED 24 V (60 LED/m, taglio ogni 10 cm)", GroupKind::Strip, "24", "20", "10", "50",
     "Strisce 24 V a 60 LED/m: 6 LED in serie e una resistenza ogni 10 cm, 20 mA per segmento, "
     "cioè 0,2 A e 4,8 W al metro."},
    {"LED nano già con resistenza 12 V", GroupKind::PreWired, "12", "10", "", "",
     "LED da modellismo con la resistenza già saldata sui fili, per 12 V: di solito tarati per circa 10 mA."},
    {"LED nano già con resistenza 5 V", GroupKind::PreWired, "5", "10", "", "",
     "LED da modellismo con la resistenza già saldata sui fili, per 5 V: di solito tarati per circa 10 mA."},
    {"LED tremolante (fuoco, candela)", GroupKind::Flicker, "5.5", "20", "", "",
     "LED tremolanti da 5 mm con il circuito dentro: funzionano da 3 a 5 V senza resistenza, al massimo "
     "5,5 V, circa 20 mA in media."},
    {"scheda controller 5 V", GroupKind::FixedLoad, "5", "50", "", "",
     "Una scheda con microcontrollore a 8 bit a 16 MHz, il suo regolatore e il LED di accensione: da 20 a "
     "50 mA; qui il più alto."},
    {"modulo relè 5 V (una bobina)", GroupKind::FixedLoad, "5", "70", "", "",
     "La bobina di un relè miniatura da 5 V è di circa 70 Ohm, 0,36 W: circa 70 mA quando è eccitata."},
    {"pompa per fontana 12 V", GroupKind::FixedLoad, "12", "200", "", "",
     "Piccole pompe sommerse a 12 V per fontane e presepi: da 2 a 3 W sull'etichetta, circa 200 mA."},
    {"motore 12 V (mulino)", GroupKind::FixedLoad, "12", "100", "", "",
     "Motoriduttori a 12 V per mulini e ruote: circa 100 mA a vuoto e con un carico leggero."},
}};

}  // namespace

std::span<const GroupKindInfo> groupKinds() { return kinds; }
const GroupKindInfo& groupKindInfo(GroupKind kind) { return enumtable::row(kinds, kind); }
std::optional<GroupKind> groupKindNamed(std::string_view name)
{
    return enumtable::named(kinds, &GroupKindInfo::name, name, &GroupKindInfo::kind);
}

std::string_view figureName(GroupKind kind, GroupFigure figure)
{
    const auto i = static_cast<std::size_t>(figure);
    if (i >= groupFigureCount)
        std::abort();
    return groupKindInfo(kind).figures[i];
}

bool usesFigure(const Group& group, GroupFigure figure)
{
    if (figure == GroupFigure::Current && usesFigure(group, GroupFigure::WattsPerMetre) &&
        !plantext::isBlank(group.wattsPerMetre))
        return false;
    return !figureName(group.kind, figure).empty();
}

std::span<const OutputLimitInfo> outputLimits() { return limits; }
const OutputLimitInfo& outputLimitInfo(OutputLimit limit) { return enumtable::row(limits, limit); }
std::optional<OutputLimit> outputLimitNamed(std::string_view name)
{
    return enumtable::named(limits, &OutputLimitInfo::name, name, &OutputLimitInfo::limit);
}

std::span<const RailKindInfo> railKinds() { return rails; }
const RailKindInfo& railKindInfo(RailKind kind) { return enumtable::row(rails, kind); }
std::optional<RailKind> railKindFiled(std::string_view fileName)
{
    return enumtable::named(rails, &RailKindInfo::fileName, fileName, &RailKindInfo::kind);
}

std::span<const PartPreset> partPresets() { return parts; }

Group presetGroup(const PartPreset& preset)
{
    Group g;
    g.name = std::string(preset.name);
    g.kind = preset.kind;
    g.ratedVoltage = std::string(preset.ratedVoltage);
    g.currentMa = std::string(preset.currentMa);
    g.segmentCm = std::string(preset.segmentCm);
    g.lengthCm = std::string(preset.lengthCm);
    return g;
}

std::vector<Phase> defaultPhases()
{
    return {{"alba", "20"}, {"giorno", "35"}, {"tramonto", "15"}, {"notte", "30"}};
}
