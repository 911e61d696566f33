#include "core/planner/circuit.h"

#include <algorithm>
#include <array>

#include "core/planner/plan_list.h"
#include "core/planner/plan_wire.h"
#include "core/shared/enumtable.h"
#include "core/shared/figures.h"
#include "core/shared/plan_text.h"

using namespace plantext;

namespace {

using enum CircuitPart;
using enum CircuitPlace;

// {supply} is the list's word and the label's voltage ("Trasformatore
// 12 V~"), {range} what the supply gives ("da 11,4 a 12,6 V"); the others
// are said where groupCircuit fills them. A wire is bought and said as the
// list does, its two conductors each so long: "2 × 3 m".
constexpr std::array<CircuitPartInfo, enumtable::count<CircuitPart>()> parts{{
    {Transformer, Source, "{supply}", "dalla rete"},
    {ElectronicTransformer, Source, "{supply}", "dalla rete, ad alta frequenza"},
    {Adapter, Source, "{supply}", "{range}"},
    {Battery, Source, "{supply}", "{cells} ({chemistry}), {range}"},
    {PowerBank, Source, "{supply}", "presa USB, {range}"},
    {Bridge, Series, "Ponte raddrizzatore{rating}", ""},
    {SmoothingCapacitor, Shunt, "Condensatore{rating}", "ai capi {range}"},
    {MainFuse, Series, "Fusibile generale{amps}", ""},
    {ToGroups, Tap, "Ai gruppi{of}{volts}", ""},
    {RegulatorInput, Shunt, "Condensatore {microfarads} µF {dielectric}, {volts}", "all'ingresso del regolatore"},
    {Regulator, Series, "{item}", "{heat}"},
    {RegulatorOutput, Shunt, "Condensatore {microfarads} µF {dielectric}, {volts}", "all'uscita del regolatore"},
    {BranchFuse, Series, "Fusibile del gruppo{amps}", "{from}"},
    {Wire, Series, "Filo 2 × {length}, {section}", "cade {drop}"},
    {Strings, Load, "Le stringhe dette sopra", ""},
    {Return, Load, "Ritorno al \u2212{from}", ""},
}};
static_assert(enumtable::completeTable(parts, &CircuitPartInfo::part));
static_assert(std::all_of(parts.begin(), parts.end(), [](const CircuitPartInfo& p) { return !p.label.empty(); }));

// Each supply kind's symbol; an alternating one's bridge and capacitor
// follow it.
struct SupplyDrawing {
    SupplyKind kind;
    CircuitPart source;
};
constexpr std::array<SupplyDrawing, enumtable::count<SupplyKind>()> supplies{{
    {SupplyKind::Adapter, Adapter},
    {SupplyKind::Battery, Battery},
    {SupplyKind::UnregulatedAdapter, Adapter},
    {SupplyKind::Transformer, Transformer},
    {SupplyKind::PowerBank, PowerBank},
    {SupplyKind::ElectronicTransformer, ElectronicTransformer},
}};
static_assert(enumtable::completeTable(supplies, &SupplyDrawing::kind));
static_assert(std::all_of(supplies.begin(), supplies.end(), [](const SupplyDrawing& s) {
    return parts[static_cast<std::size_t>(s.source)].place == Source;
}));

// The line that feeds a group: a rail, with what it came to and how the
// results name it ("seconda linea", "linea 5 V"); none for the supply's own.
struct Line {
    const Rail* rail = nullptr;
    const RailResult* result = nullptr;
    std::string name;
    bool operator==(const Line& o) const { return rail == o.rail; }
};
Line lineOf(const Plan& plan, const PlanResult& result, std::size_t index)
{
    const RailResult* made = railFeeding(plan, result, index);
    const Rail* rail = railOf(plan, plan.groups[index]);
    if (!made || !rail || rail->kind == RailKind::None || !made->reason.empty())
        return {};
    return {rail, made, result.groups[index].feedName};
}

CircuitElement element(CircuitPart part, std::initializer_list<std::pair<std::string_view, std::string>> values)
{
    const CircuitPartInfo& info = circuitPartInfo(part);
    return {part, filled(info.label, values), filled(info.detail, values)};
}

std::string supplyWords(const Supply& supply, std::string_view sep)
{
    const SupplyKindInfo& kind = supplyKindInfo(supply.kind);
    std::string words(kind.listWord);
    if (const double v = readPlanNumber(supply.voltage); v > 0 && v <= maxSupplyVolts)
        words += " " + volts(v, sep) + (kind.alternating ? "~" : "");
    return words;
}

void addSupply(const Plan& plan, const PlanResult& result, std::string_view sep, std::vector<CircuitElement>& out)
{
    const Supply& supply = plan.supply;
    const SupplyDrawing& drawing = enumtable::row(supplies, supply.kind);
    CircuitElement source =
        element(drawing.source, {{"supply", supplyWords(supply, sep)},
                                 {"range", result.range.text},
                                 {"cells", counted(result.range.cells, "elemento", "elementi")},
                                 {"chemistry", std::string(chemistryInfo(supply.chemistry).name)}});
    source.cells = result.range.cells;
    out.push_back(std::move(source));
    if (!supplyKindInfo(supply.kind).alternating)
        return;
    // The list sizes a mains transformer's bridge and capacitor; an
    // electronic one's want fast diodes, which the range already says.
    const std::optional<SmoothingParts> sized = smoothingParts(supply, result);
    const std::string bridge = sized ? " " + figures::number(sized->bridgeAmps, sep) + " A, " +
                                           figures::number(sized->bridgeVolts, sep) + " V"
                                     : " di diodi veloci";
    const std::string capacitor = sized ? " " + figures::number(sized->microfarads, sep) + " µF, " +
                                              figures::number(sized->capacitorVolts, sep) + " V"
                                        : " di livellamento";
    out.push_back(element(Bridge, {{"rating", bridge}}));
    CircuitElement smoothing = element(SmoothingCapacitor, {{"rating", capacitor}, {"range", result.range.text}});
    smoothing.polarised = true;
    out.push_back(std::move(smoothing));
}

std::string fuseAmps(const FuseResult& fuse, std::string_view sep)
{
    return fuse.amps ? " " + figures::number(*fuse.amps, sep) + " A" : ": nessuno adatto";
}

std::string lineVolts(const PlanResult& result, const Line& line, std::string_view sep)
{
    return "+ " + figures::volts(line.result ? line.result->volts : result.range.nominal, sep);
}

// A line is named apart from another only when the plan has a rail in use.
std::string lineName(const Line& line, bool several, std::string_view of)
{
    return !several ? "" : std::string(of) + (line.rail ? line.name : "linea principale");
}

// "dalla linea principale, + 12 V"; a line named by its voltage says it once.
std::string lineFrom(const PlanResult& result, const Line& line, std::string_view sep)
{
    const std::string name = lineName(line, true, "dalla ");
    const std::string volts = lineVolts(result, line, sep);
    return name.find(volts.substr(2)) != std::string::npos ? name : name + ", " + volts;
}

// The regulator between its two capacitors, each for the voltage it sees.
void addRegulator(const PlanResult& result, const Line& line, std::string_view sep, std::vector<CircuitElement>& out)
{
    const RailKindInfo& kind = railKindInfo(line.rail->kind);
    const RailResult& rail = *line.result;
    const bool electrolytic = kind.capacitorKind == "elettrolitico";
    const auto capacitor = [&](CircuitPart part, double microfarads, double v) {
        CircuitElement c = element(part, {{"microfarads", figures::number(microfarads, sep)},
                                          {"dielectric", std::string(kind.capacitorKind)},
                                          {"volts", figures::number(capacitorRating(v), sep) + " V"}});
        c.polarised = electrolytic;
        return c;
    };
    out.push_back(capacitor(RegulatorInput, kind.inputMicrofarads, result.range.high));
    const std::string heat = (kind.efficiency ? "perde " : "scalda ") + rail.heatText +
                             (rail.needsHeatsink ? ": con dissipatore" : "");
    out.push_back(element(Regulator, {{"item", rail.item}, {"heat", heat}}));
    out.push_back(capacitor(RegulatorOutput, kind.outputMicrofarads, rail.volts));
}

bool drawn(const Plan& plan, const PlanResult& result, std::size_t index)
{
    return index < plan.groups.size() && index < result.groups.size() && result.groups[index].possible() &&
           groupKindInfo(plan.groups[index].kind).leds && !result.groups[index].kinds.empty();
}

// The lines that feed groups that can be lit, ready-made parts too (they
// hang from a line without a drawing of their own), the supply's own first.
std::vector<Line> linesInUse(const Plan& plan, const PlanResult& result)
{
    std::vector<Line> lines;
    for (std::size_t i = 0; i < plan.groups.size() && i < result.groups.size(); ++i)
        if (const Line line = lineOf(plan, result, i);
            result.groups[i].possible() && std::find(lines.begin(), lines.end(), line) == lines.end())
            lines.push_back(line);
    std::stable_partition(lines.begin(), lines.end(), [](const Line& l) { return !l.rail; });
    return lines;
}

// A plan with a second line in use names its lines; one without says "the supply".
bool severalLines(const std::vector<Line>& lines)
{
    return std::any_of(lines.begin(), lines.end(), [](const Line& l) { return l.rail != nullptr; });
}

std::string lowerFirst(std::string text)
{
    if (!text.empty() && text.front() >= 'A' && text.front() <= 'Z')
        text.front() = static_cast<char>(text.front() - 'A' + 'a');
    return text;
}

}  // namespace

std::span<const CircuitPartInfo> circuitParts() { return parts; }

const CircuitPartInfo& circuitPartInfo(CircuitPart part) { return enumtable::row(parts, part); }

std::vector<CircuitElement> groupCircuit(const Plan& plan, const PlanResult& result, std::size_t index,
                                         std::string_view sep, bool fromLine)
{
    std::vector<CircuitElement> out;
    if (!drawn(plan, result, index))
        return out;
    const Line line = lineOf(plan, result, index);
    if (!fromLine) {
        addSupply(plan, result, sep, out);
        out.push_back(element(MainFuse, {{"amps", fuseAmps(result.mainFuse, sep)}}));
        if (line.rail)
            addRegulator(result, line, sep, out);
    }
    const GroupResult& g = result.groups[index];
    const bool named = fromLine && severalLines(linesInUse(plan, result));
    out.push_back(element(BranchFuse, {{"amps", fuseAmps(g.fuse, sep)},
                                       {"from", named ? lineFrom(result, line, sep) : ""}}));
    if (g.wire.present)
        out.push_back(element(Wire, {{"length", figures::number(g.wire.lengthM, sep) + " m"},
                                     {"section", planwire::wireName(plan.groups[index].wireSection, sep)},
                                     {"drop", figures::volts(g.wire.dropVolts, sep) + " (" +
                                                  figures::percentage(g.wire.dropShare * 100, sep) + ")"}}));
    out.push_back(element(Strings, {}));
    out.push_back(element(Return, {{"from", ""}}));
    return out;
}

std::vector<CircuitElement> commonCircuit(const Plan& plan, const PlanResult& result, std::string_view sep)
{
    std::vector<CircuitElement> out;
    const std::vector<Line> lines = linesInUse(plan, result);
    if (lines.empty())
        return out;
    addSupply(plan, result, sep, out);
    out.push_back(element(MainFuse, {{"amps", fuseAmps(result.mainFuse, sep)}}));
    for (const Line& line : lines) {
        if (line.rail)
            addRegulator(result, line, sep, out);
        const std::string of = lineName(line, severalLines(lines), " della ");
        const std::string volts = lineVolts(result, line, sep);
        out.push_back(element(ToGroups, {{"of", of}, {"volts", of.find(volts.substr(2)) != std::string::npos ? "" : ": " + volts}}));
    }
    out.push_back(element(Return, {{"from", " di ogni gruppo"}}));
    return out;
}

std::string circuitSentence(std::span<const CircuitElement> circuit)
{
    std::string text;
    for (const CircuitElement& e : circuit) {
        std::string said = lowerFirst(e.label);
        if (!e.detail.empty())
            said += " (" + e.detail + ")";
        text += (text.empty() ? "" : "; ") + said;
    }
    return text.empty() ? text : "Il circuito: " + text + ".";
}
