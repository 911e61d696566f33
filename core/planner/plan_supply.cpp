#include "core/planner/plan_supply.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <span>
#include <tuple>
#include <vector>

#include "core/planner/plan_cycle.h"
#include "core/planner/plan_result.h"
#include "core/shared/enumtable.h"
#include "core/shared/module1.h"
#include "core/shared/figures.h"
#include "core/shared/numtext.h"
#include "core/shared/plan_text.h"

using namespace plantext;

namespace {

// In the enum's order; the window lists them as `listed` says.
constexpr std::array<SupplyKindInfo, 6> kinds = {{
    {.kind = SupplyKind::Adapter,
     .name = "alimentatore stabilizzato",
     .fileName = "adapter",
     .sinceVersion = 1,
     .listWord = "Alimentatore",
     .alternating = false,
     .rated = true,
     .capacity = false,
     .cells = false,
     .sizedForHigh = false,
     .range = RangeModel::Tolerance,
     .below = regulatedTolerance,
     .above = regulatedTolerance,
     .rangeWhy = "Alimentatore stabilizzato: la tensione dell'etichetta, entro {below} in più o in meno.",
     .lowEnd = "Al limite basso della tolleranza",
     .highEnd = "Al limite alto della tolleranza",
     .called = "L'alimentatore",
     .one = "un alimentatore",
     .many = "alimentatori",
     .fuseAfter = "l'alimentatore"},
    {.kind = SupplyKind::Battery,
     .name = "batteria",
     .fileName = "battery",
     .sinceVersion = 1,
     .listWord = "Batteria",
     .alternating = false,
     .rated = false,
     .capacity = true,
     .cells = true,
     .sizedForHigh = false,
     .range = RangeModel::Cells,
     .lowEnd = "A batteria scarica",
     .highEnd = "A batteria carica",
     .fuseAfter = "la batteria",
     .ofIt = "della batteria"},
    {.kind = SupplyKind::UnregulatedAdapter,
     .name = "alimentatore non stabilizzato",
     .fileName = "unregulatedAdapter",
     .sinceVersion = 3,
     .listWord = "Alimentatore non stabilizzato",
     .alternating = false,
     .rated = true,
     .capacity = false,
     .cells = false,
     .sizedForHigh = true,
     .range = RangeModel::LoadSag,
     .below = unregulatedFullLoadSag,
     .above = unregulatedNoLoadRise,
     .rangeWhy = "Alimentatore non stabilizzato: a vuoto {high} V, {idle}; al suo carico nominale circa {below} meno.",
     .lowEnd = "Al carico nominale",
     .highEnd = "A vuoto",
     .called = "L'alimentatore",
     .one = "un alimentatore",
     .many = "alimentatori",
     .fuseAfter = "l'alimentatore",
     .noLoad = true},
    {.kind = SupplyKind::Transformer,
     .name = "trasformatore (alternata)",
     .fileName = "transformer",
     .sinceVersion = 3,
     .listWord = "Trasformatore",
     .alternating = true,
     .rated = true,
     .capacity = false,
     .cells = false,
     .sizedForHigh = true,
     .range = RangeModel::Rectified,
     .below = transformerFullLoadSag,
     .above = transformerNoLoadRise,
     .rangeWhy = "Trasformatore: {label} V~ con ponte e condensatore danno {label} × 1,41 − {bridge} = {nominal} V "
                 "(i due diodi del ponte tolgono {bridgeVolts}); a vuoto {idleVolts} V~, {idle}, cioè {high} V; al "
                 "carico nominale circa {below} meno.",
     .lowEnd = "Al carico nominale",
     .highEnd = "A vuoto",
     .ratingFactor = transformerRmsFactor,
     .called = "Il trasformatore",
     .one = "un trasformatore",
     .many = "trasformatori",
     .fuseAfter = "il ponte raddrizzatore",
     .noLoad = true,
     .rippleHz = 2 * 50.0},
    {.kind = SupplyKind::PowerBank,
     .name = "power bank",
     .fileName = "powerBank",
     .sinceVersion = 3,
     .listWord = "Power bank",
     .alternating = false,
     .rated = false,
     .capacity = true,
     .cells = false,
     .sizedForHigh = false,
     .range = RangeModel::Tolerance,
     .below = regulatedTolerance,
     .above = regulatedTolerance,
     .rangeWhy = "Power bank: tensione regolata, entro {below} in più o in meno, finché è carico; poi si spegne.",
     .lowEnd = "Al limite basso della tolleranza",
     .highEnd = "Al limite alto della tolleranza",
     .fuseAfter = "il power bank",
     .usableShare = powerBankUsableShare,
     .keepOnMa = powerBankKeepOnMa,
     .eveningNote = "Stima: un power bank rende circa {share} dei mAh dichiarati, che contano la sua pila a 3,7 V e "
                    "non i 5 V in uscita, e il convertitore ne perde una parte; la tensione resta la stessa finché è "
                    "carico, poi si spegne.",
     .ofIt = "del power bank",
     .goesOut = "poi il power bank si spegne"},
    // Its output is a high-frequency V~ that holds near its label under
    // load and stops below the minimum; diodes for it must be fast.
    {.kind = SupplyKind::ElectronicTransformer,
     .name = "trasformatore elettronico (alogene)",
     .fileName = "electronicTransformer",
     .sinceVersion = 4,
     .listWord = "Trasformatore elettronico",
     .alternating = true,
     .rated = true,
     .capacity = false,
     .cells = false,
     .sizedForHigh = false,
     .range = RangeModel::Rectified,
     .below = transformerFullLoadSag,
     .rangeWhy = "Trasformatore elettronico: {label} V~ ad alta frequenza, con un ponte di diodi veloci e un "
                 "condensatore, danno {label} × 1,41 − {bridge} = {nominal} V (i due diodi del ponte tolgono "
                 "{bridgeVolts}); al carico nominale circa {below} meno, e sotto il suo carico minimo non parte.",
     .lowEnd = "Al carico nominale",
     .highEnd = "Con poco carico",
     .ratingFactor = transformerRmsFactor,
     .called = "Il trasformatore elettronico",
     .one = "un trasformatore elettronico",
     .many = "trasformatori elettronici",
     .fuseAfter = "il ponte raddrizzatore",
     .minimumLoadW = electronicMinimumLoadW},
}};
static_assert(enumtable::completeTable(kinds, &SupplyKindInfo::kind));

// Every kind says what it is to its reader, and each has exactly one of a
// rating and a capacity; a rated kind names itself in the verdict, one with
// a capacity that is not cells has its own share of it.
constexpr bool wellFormed(const SupplyKindInfo& k)
{
    return !k.name.empty() && !k.fileName.empty() && !k.listWord.empty() && k.sinceVersion >= 1 &&
           k.rated != k.capacity && (k.cells == (k.range == RangeModel::Cells)) && (!k.cells || k.capacity) &&
           (k.cells || !k.rangeWhy.empty()) && !k.lowEnd.empty() && !k.highEnd.empty() && !k.fuseAfter.empty() &&
           (!k.rated || (!k.called.empty() && !k.one.empty() && !k.many.empty() && k.ratingFactor >= 1)) &&
           (!k.capacity || !k.ofIt.empty()) &&
           (!k.capacity || k.cells || (k.usableShare > 0 && !k.eveningNote.empty() && !k.goesOut.empty())) &&
           k.alternating == (k.range == RangeModel::Rectified) && (!k.noLoad || (k.above > 0 && k.sizedForHigh));
}
static_assert(std::all_of(kinds.begin(), kinds.end(), wellFormed));

// The window's order: the adapters and the transformer, then what has a
// capacity.
constexpr std::array<SupplyKind, 6> listedOrder = {SupplyKind::Adapter, SupplyKind::UnregulatedAdapter,
                                                   SupplyKind::Transformer, SupplyKind::ElectronicTransformer,
                                                   SupplyKind::Battery, SupplyKind::PowerBank};
constexpr std::array<SupplyKindInfo, 6> listed = [] {
    std::array<SupplyKindInfo, 6> out{kinds};
    for (std::size_t i = 0; i < out.size(); ++i)
        out[i] = kinds[static_cast<std::size_t>(listedOrder[i])];
    return out;
}();
static_assert(
    [] {
        std::array<bool, kinds.size()> seen{};
        for (SupplyKind k : listedOrder)
            seen[static_cast<std::size_t>(k)] = true;
        return std::all_of(seen.begin(), seen.end(), [](bool b) { return b; });
    }(),
    "every supply kind is listed once");

// Volts per cell against the share of the usable capacity used, as the
// typical discharge curves of the datasheets draw them at the currents a
// scene takes. Each curve ends where the cell counts as empty.
//
// Alkaline (AA and the six cells of a 9 V block) at 25-100 mA: about 1.6 V
// off the shelf, 1.5 V within the first few per cent, a long slope through
// 1.3 and 1.2 V, the knee near 1.1 V; 1.0 V per cell is taken as empty (the
// curves go on to 0.8 V, with little left and white LEDs long dark).
constexpr std::array<CurvePoint, 8> alkalineCurve = {{
    {0, 1.60}, {0.05, 1.50}, {0.2, 1.42}, {0.4, 1.33}, {0.6, 1.25}, {0.8, 1.17}, {0.9, 1.10}, {1, 1.00},
}};
// NiMH AA at 0.1-0.2 C: about 1.4 V just off the charger, 1.3 V soon after,
// the long flat stretch from 1.25 to 1.18 V, a short knee, empty at 1.0 V.
constexpr std::array<CurvePoint, 8> nimhCurve = {{
    {0, 1.40}, {0.05, 1.30}, {0.2, 1.25}, {0.5, 1.22}, {0.8, 1.18}, {0.9, 1.12}, {0.95, 1.05}, {1, 1.00},
}};
// Sealed lead-acid at the 20-hour rate (0.05 C) or slower: 2.13 V per cell
// fully charged (12.8 V for six), a slow fall through 2.0 V, empty at
// 1.75 V (10.5 V), the end voltage its 20-hour capacity is rated to; below
// it the battery is damaged.
constexpr std::array<CurvePoint, 7> leadCurve = {{
    {0, 2.13}, {0.1, 2.08}, {0.5, 2.02}, {0.8, 1.96}, {0.9, 1.92}, {0.97, 1.85}, {1, 1.75},
}};

// Usable shares of the label capacity:
// - alkaline 0.8: an AA's label (about 2500 mAh) is measured at a few mA down
//   to 0.8 V; the datasheets' curves at 25-100 mA down to 1.0 V give about
//   four fifths of it (a 9 V block likewise);
// - NiMH 0.9: the label is measured at 0.2 C to 1.0 V, nearly all of which a
//   scene's slower load gets; a tenth goes to self-discharge and ageing;
// - sealed lead 0.9: the label is the 20-hour capacity; a tenth allows for a
//   charge that is not quite full and for ageing.
// Self-discharge at room temperature: standard NiMH about 20 % in the first
// month (the NiMH article of the English Wikipedia gives 13,9-70,6 % a month
// for the standard kind, 0,08-2,9 % for the low-self-discharge one; a
// scene's cells are mostly the standard kind); alkaline about 2 % a year
// (AA cells sold as "up to 10 years in storage", and "2 to 3 percent per
// year" on greenyplace.com); sealed lead-acid about 3 % a month at 20 °C
// (help.batteryclerk.com: "around 3% a month"; tystor.com: 2-10 % a month
// by type).
constexpr std::array<ChemistryInfo, 3> chems = {{
    {Chemistry::Alkaline, "alcaline", "alkaline", 1.5, 0.8, alkalineCurve,
     "curve di scarica tipiche dei fogli tecnici delle pile alcaline (stilo AA e 9 V) a 25-100 mA, fino a 1 V per "
     "elemento",
     0.02 / 12, "le alcaline perdono da sole circa il 2 % all'anno", "", "Pile alcaline",
     "nuove", "scariche"},
    {Chemistry::NiMH, "NiMH ricaricabili", "nimh", 1.2, 0.9, nimhCurve,
     "curve di scarica tipiche dei fogli tecnici delle pile NiMH stilo AA a 0,1-0,2 C, fino a 1 V per elemento",
     0.20, "le NiMH perdono da sole circa il 20 % al mese", "nimh", "Pile NiMH ricaricabili",
     "cariche", "scariche"},
    {Chemistry::Lead, "piombo sigillato", "lead", 2.0, 0.9, leadCurve,
     "curve di scarica tipiche dei fogli tecnici delle batterie al piombo sigillate a 0,05 C (in 20 ore), fino a "
     "1,75 V per elemento",
     0.03, "il piombo sigillato perde da solo circa il 3 % al mese", "piombo",
     "Batteria al piombo sigillato", "carica", "scarica"},
}};
static_assert(enumtable::completeTable(chems, &ChemistryInfo::chemistry));
static_assert(std::all_of(chems.begin(), chems.end(), [](const ChemistryInfo& c) {
    return !c.name.empty() && !c.fileName.empty() && c.cellVolts > 0 && c.usableShare > 0 && c.curve.size() >= 2 &&
           !c.called.empty() && !c.full.empty() && !c.empty.empty();
}));

// A figure of a range as it is shown: three digits.
std::string shown(double v, std::string_view sep) { return figures::number(v, sep); }

// The voltage typed as measured with no load, when it reads as one at or
// above the label's (a supply that sags with no load was not measured so).
std::optional<double> measuredNoLoad(const Supply& supply, double label)
{
    if (isBlank(supply.noLoadVoltage))
        return std::nullopt;
    const double v = readPlanNumber(supply.noLoadVoltage);
    if (!(v >= label) || v > maxSupplyVolts)
        return std::nullopt;
    return v;
}

std::string batteryWhy(const ChemistryInfo& chem, int cells, const SupplyRange& r, std::string_view sep)
{
    return std::string(chem.called) + ", " + counted(cells, "elemento", "elementi") + ": da " + shown(r.high, sep) +
           " V " + std::string(chem.full) + " a " + shown(r.low, sep) + " V " + std::string(chem.empty) + " (da " +
           shown(chem.curve.front().volts, sep) + " a " + shown(chem.curve.back().volts, sep) + " V per elemento).";
}

}  // namespace

std::span<const SupplyKindInfo> supplyKinds() { return listed; }
const SupplyKindInfo& supplyKindInfo(SupplyKind kind) { return enumtable::row(kinds, kind); }
std::optional<SupplyKind> supplyKindFiled(std::string_view fileName)
{
    return enumtable::named(kinds, &SupplyKindInfo::fileName, fileName, &SupplyKindInfo::kind);
}

std::span<const ChemistryInfo> chemistries() { return chems; }
const ChemistryInfo& chemistryInfo(Chemistry chemistry) { return enumtable::row(chems, chemistry); }
std::optional<Chemistry> chemistryFiled(std::string_view fileName)
{
    return enumtable::named(chems, &ChemistryInfo::fileName, fileName, &ChemistryInfo::chemistry);
}

Chemistry likelyChemistry(std::string_view voltage)
{
    const double v = readPlanNumber(voltage);
    return v == 6 || v == 12 || v == 24 ? Chemistry::Lead : Chemistry::Alkaline;
}

SupplyRange supplyRange(const Supply& supply, std::string_view sep)
{
    SupplyRange r;
    const double v = readPlanNumber(supply.voltage);
    if (!(v > 0) || v > maxSupplyVolts)
        return r;
    const SupplyKindInfo& kind = supplyKindInfo(supply.kind);
    const std::string below = percent(kind.below, "il ");
    const std::string above = percent(kind.above, "il ");
    // With nothing connected: what the meter showed, or the typical rise.
    const auto noLoad = kind.noLoad ? measuredNoLoad(supply, v) : std::nullopt;
    r.measured = noLoad.has_value();
    const double idle = noLoad.value_or(v * (1 + kind.above));
    const std::string idleSaid =
        r.measured ? "come misurata"
                   : "circa " + above + " più dell'etichetta, come misurano i piccoli apparecchi (se si misura, "
                                        "scriverla in «misurata a vuoto»)";
    switch (kind.range) {
    case RangeModel::Tolerance:
    case RangeModel::LoadSag:
        r.nominal = v;
        r.low = v * (1 - kind.below);
        r.high = idle;
        r.why = filled(kind.rangeWhy, {{"below", below}, {"above", above}, {"high", shown(r.high, sep)}, {"idle", idleSaid}});
        break;
    case RangeModel::Rectified: {
        // A bridge charges the capacitor to the peak of the alternating
        // voltage, sqrt(2) times its rms value, less the two diodes that
        // conduct at a time. The label's V~ holds at the rated load; with
        // little load the winding gives more.
        const double peak = v * std::sqrt(2.0);
        r.nominal = peak - bridgeDropVolts;
        if (!(r.nominal > 0) || r.nominal > maxSupplyVolts)
            return SupplyRange{};
        r.high = std::max(r.nominal, idle * std::sqrt(2.0) - bridgeDropVolts);
        r.low = std::max(0.0, peak * (1 - kind.below) - bridgeDropVolts);
        r.why = filled(kind.rangeWhy, {{"label", figures::number(v, sep)},
                                       {"bridge", figures::number(bridgeDropVolts, sep)},
                                       {"nominal", shown(r.nominal, sep)},
                                       {"high", shown(r.high, sep)},
                                       {"idleVolts", shown(idle, sep)},
                                       {"idle", idleSaid},
                                       {"bridgeVolts", volts(bridgeDropVolts, sep)},
                                       {"below", below},
                                       {"above", above}});
        break;
    }
    case RangeModel::Cells: {
        const ChemistryInfo& chem = chemistryInfo(supply.chemistry);
        r.cells = static_cast<int>(std::max(1.0, std::round(v / chem.cellVolts)));
        r.nominal = v;
        r.high = r.cells * chem.curve.front().volts;
        r.low = r.cells * chem.curve.back().volts;
        r.why = batteryWhy(chem, r.cells, r, sep);
        break;
    }
    }
    // One unit after both ends, unless an end needs millivolts.
    r.text = r.low < 0.01 ? "da " + figures::volts(r.low, sep) + " a " + figures::volts(r.high, sep)
                          : "da " + shown(r.low, sep) + " a " + shown(r.high, sep) + " V";
    return r;
}

namespace plansupply {

double railOutput(const Rail& rail, const RailResult& result, double supplyVolts)
{
    if (!plancycle::railUsable(rail, result))
        return 0;
    const double headroom = railKindInfo(rail.kind).headroomVolts;
    return std::clamp(supplyVolts - headroom, 0.0, result.volts);
}

// The limits are compared with a little slack: 4.5 V is exactly 10 % under
// 5 V. A flickering LED's lowest supply is a figure of its own, not a share.
double partLowestVolts(GroupKind kind, double rated)
{
    return groupKindInfo(kind).ratedIsHighest ? flickerLowestVolts : rated * (1 - partVoltageTolerance) * (1 - 1e-9);
}

double partHighestVolts(GroupKind kind, double rated)
{
    return (groupKindInfo(kind).ratedIsHighest ? rated : rated * (1 + partVoltageTolerance)) * (1 + 1e-9);
}

double keepOnMa(const Supply& supply)
{
    const double usual = supplyKindInfo(supply.kind).keepOnMa;
    const double typed = readPlanNumber(supply.keepOnMa);
    return usual > 0 && !isBlank(supply.keepOnMa) && typed > 0 && typed <= maxSupplyFigure ? typed : usual;
}

bool eveningIsCounted(double perEvening) { return perEvening * 60 >= 0.5 && perEvening <= 24; }

std::string hoursText(double hours, std::string_view sep)
{
    if (hours < 1)
        return counted(std::max(1LL, std::llround(hours * 60)), "minuto", "minuti");
    const std::string h = figures::number(hours, 2, sep);
    return h + (h == "1" ? " ora" : " ore");
}

namespace {

// Beyond this many hours (eleven years) the estimate says only "more".
constexpr double maxHoursTold = 100000;

// The run stops here: nothing beyond is told, and no sum overflows.
constexpr double hoursCap = maxHoursTold * 10;

constexpr double halfLight = eveningHalfLight;
constexpr double outLight = eveningOutLight;

// Strings of LEDs with their resistors, each along its LEDs' curve and
// weighted by how many there are and their share of the cycle; alike
// strings are solved once.
class Strings {
public:
    void add(const StringResult& s, double weight)
    {
        if (weight > 0 && s.chosen > 0)
            terms_.push_back({s.curve, s.leds, s.chosen, weight, StringSolver(s.curve, s.leds, s.chosen)});
    }
    void finish()
    {
        const auto key = [](const Term& t) {
            return std::tuple(t.curve.volts, t.curve.amps, t.curve.slope, t.curve.ohms, t.leds, t.ohms);
        };
        std::sort(terms_.begin(), terms_.end(), [&](const Term& a, const Term& b) { return key(a) < key(b); });
        std::vector<Term> merged;
        for (const Term& t : terms_)
            if (!merged.empty() && key(merged.back()) == key(t))
                merged.back().weight += t.weight;
            else
                merged.push_back(t);
        terms_ = std::move(merged);
    }
    // The run goes down in voltage: each string's solve starts from its
    // answer at the voltage before.
    double at(double v) const
    {
        double amps = 0;
        for (Term& t : terms_)
            amps += t.weight * t.solver.amps(v);
        return amps;
    }

private:
    struct Term {
        ForwardCurve curve;
        int leds;
        double ohms, weight;
        StringSolver solver;
    };
    mutable std::vector<Term> terms_;
};

// Ready-made parts: each draws its current while v is inside its window,
// nothing outside (the Scene gives them no top: a part past its maximum
// still draws). The parts inside are those not below v at the top less
// those above v at the bottom.
class Windows {
public:
    void add(double lowest, double highest, double amps)
    {
        if (amps > 0 && lowest <= highest) {
            tops_.push_back({highest, amps});
            bottoms_.push_back({lowest, amps});
        }
    }
    void finish()
    {
        prepare(tops_, topSums_);
        prepare(bottoms_, bottomSums_);
    }
    double at(double v) const
    {
        // Parts whose top is at or above v, less those whose bottom is above v.
        const double withTop = above(tops_, topSums_, v, false);
        const double withBottom = above(bottoms_, bottomSums_, v, true);
        return std::max(0.0, withTop - withBottom);
    }

private:
    struct Edge {
        double v, amps;
    };
    static void prepare(std::vector<Edge>& edges, std::vector<double>& sums)
    {
        std::sort(edges.begin(), edges.end(), [](const Edge& a, const Edge& b) { return a.v < b.v; });
        sums.assign(edges.size() + 1, 0);
        for (std::size_t i = 0; i < edges.size(); ++i)
            sums[i + 1] = sums[i] + edges[i].amps;
    }
    // The amperes of the edges above v (strictly, or at or above).
    static double above(const std::vector<Edge>& edges, const std::vector<double>& sums, double v, bool strictly)
    {
        const auto first = strictly ? std::upper_bound(edges.begin(), edges.end(), v,
                                                       [](double x, const Edge& e) { return x < e.v; })
                                    : std::lower_bound(edges.begin(), edges.end(), v,
                                                       [](const Edge& e, double x) { return e.v < x; });
        return sums.back() - sums[static_cast<std::size_t>(first - edges.begin())];
    }
    std::vector<Edge> tops_, bottoms_;
    std::vector<double> topSums_{0}, bottomSums_{0};
};

// What the scene draws, and how much light it gives, at any voltage of the
// battery: the groups' terms gathered once, weighted by their share of the
// cycle. Between two of its breaks (a part's window's edge, where the rail
// stops holding, where a string without a curve starts to conduct) the
// current follows the voltage smoothly, along the LEDs' curves.
class Scene {
public:
    Scene(const Plan& plan, const PlanResult& result) : plan_(plan), rails_(result.rails), railSides_(plan.rails.size())
    {
        for (std::size_t r = 0; r < rails_.size(); ++r)
            if (plancycle::railUsable(plan.rails[r], rails_[r]))
                breaks_.push_back(rails_[r].volts + railKindInfo(plan.rails[r].kind).headroomVolts);
        const auto weights = phaseWeights(plan, result.cycle);
        for (std::size_t i = 0; i < result.groups.size(); ++i) {
            const GroupResult& g = result.groups[i];
            if (!g.possible())
                continue;
            const Group& group = plan.groups[i];
            const double duty = dutyOf(group, weights);
            if (!(duty > 0))
                continue;
            // A group that counts is on a rail of the plan, or on the supply.
            const bool railed = group.rail && *group.rail < railSides_.size();
            Side& side = railed ? railSides_[*group.rail] : directSide_;
            // Seen from the battery, a voltage on a rail is its headroom higher.
            const double shift = railed ? railKindInfo(plan.rails[*group.rail].kind).headroomVolts : 0;
            // Pieces with a resistor each follow the voltage as one-LED strings do.
            if (groupKindInfo(group.kind).leds || g.pieceResistor) {
                const auto& kinds = g.pieceResistor ? std::span(&*g.pieceResistor, 1) : std::span(g.kinds);
                for (const StringResult& s : kinds) {
                    side.strings.add(s, duty * s.count);
                    // A string with no curve (altro) starts to conduct at its LEDs' voltage.
                    if (s.curve.slope == 0)
                        breaks_.push_back(s.leds * (s.curve.volts - s.curve.ohms * s.curve.amps) + shift);
                }
            } else {
                const double rated = readPlanNumber(group.ratedVoltage);
                Windows& w = groupKindInfo(group.kind).lit ? side.lit : side.dark;
                // Past its maximum a part is marked (its rangeNotices) but
                // still draws, as the totals count it: only below its
                // lowest voltage does it stop.
                const double lowest = partLowestVolts(group.kind, rated);
                w.add(lowest, std::numeric_limits<double>::infinity(), duty * g.current);
                breaks_.push_back(lowest + shift);
            }
        }
        const auto finish = [](Side& s) {
            s.strings.finish();
            s.lit.finish();
            s.dark.finish();
        };
        finish(directSide_);
        for (Side& s : railSides_)
            finish(s);
        std::sort(breaks_.begin(), breaks_.end());
    }

    // The breaks strictly between low and high, from the highest down.
    void breaksBetween(double low, double high, std::vector<double>& out) const
    {
        out.clear();
        const auto from = std::upper_bound(breaks_.begin(), breaks_.end(), low);
        const auto to = std::lower_bound(breaks_.begin(), breaks_.end(), high);
        for (auto it = to; it != from;)
            if (--it; out.empty() || *it < out.back())
                out.push_back(*it);
    }

    struct Load {
        double amps = 0;   // from the battery
        double light = 0;  // amperes through what gives light
    };
    Load at(double v) const
    {
        Load load;
        const double lit = directSide_.strings.at(v) + directSide_.lit.at(v);
        load.amps = lit + directSide_.dark.at(v);
        load.light = lit;
        for (std::size_t r = 0; r < rails_.size(); ++r) {
            const Rail& rail = plan_.rails[r];
            if (!plancycle::railUsable(rail, rails_[r]))
                continue;
            const Side& side = railSides_[r];
            const double vr = railOutput(rail, rails_[r], v);
            const double railLit = side.strings.at(vr) + side.lit.at(vr);
            const double out = railLit + side.dark.at(vr);
            double in = plancycle::railInput(rail, rails_[r], v, out);
            // Out of regulation a step-down passes on what it gets: its output
            // is vr, not the rail's voltage.
            if (rail.kind == RailKind::StepDown && rails_[r].volts > 0)
                in *= vr / rails_[r].volts;
            load.amps += in;
            load.light += railLit;
        }
        return load;
    }

private:
    struct Side {
        Strings strings;  // LEDs with their resistors
        Windows lit;      // strips, pre-wired and flickering LEDs
        Windows dark;     // fixed loads: they draw but give no light
    };

    // Each phase's weight in the cycle's average, as the cycle weighs them:
    // its share, or all alike when the shares add up to nothing.
    static std::vector<double> phaseWeights(const Plan& plan, const CycleResult& cycle)
    {
        std::vector<double> w;
        double total = 0;
        for (std::size_t p = 0; p < plan.phases.size() && p < cycle.phases.size(); ++p) {
            w.push_back(cycle.sharesTotal > 0 ? cycle.phases[p].share : 1.0);
            total += w.back();
        }
        for (double& x : w)
            x = total > 0 ? x / total : 0;
        return w;
    }
    static double dutyOf(const Group& group, const std::vector<double>& weights)
    {
        if (group.always || weights.empty())
            return 1;
        double duty = 0;
        for (std::size_t p = 0; p < weights.size(); ++p)
            duty += weights[p] * plancycle::averageDrawIn(group, p);
        return duty;
    }

    const Plan& plan_;
    const std::vector<RailResult>& rails_;
    Side directSide_;
    std::vector<Side> railSides_;  // one per rail of the plan
    std::vector<double> breaks_;
};

// The mean of 1/I over a step along which I changes linearly, inverted:
// the logarithmic mean, so that charge / it is the step's exact time.
double logMean(double a, double b)
{
    if (std::fabs(a - b) <= 1e-9 * std::max(a, b))
        return (a + b) / 2;
    return (a - b) / (std::log(a) - std::log(b));
}

// One straight piece of the discharge curve: volts of the whole battery at
// two shares of its usable charge.
struct Piece {
    double f0, v0, f1, v1;
    double at(double f) const { return f1 > f0 ? v0 + (v1 - v0) * (f - f0) / (f1 - f0) : v0; }
};

std::vector<Piece> piecesOf(const Supply& supply, const SupplyRange& range)
{
    std::vector<Piece> pieces;
    if (!supplyKindInfo(supply.kind).cells) {
        // Regulated until it is empty.
        pieces.push_back({0, range.nominal, 1, range.nominal});
        return pieces;
    }
    const auto curve = chemistryInfo(supply.chemistry).curve;
    for (std::size_t i = 1; i < curve.size(); ++i)
        pieces.push_back({curve[i - 1].used, range.cells * curve[i - 1].volts, curve[i].used,
                          range.cells * curve[i].volts});
    return pieces;
}

struct Moment {
    double f = 0, v = 0, hours = 0, light = 0;
    Scene::Load load;
};

// Just below a voltage: where the battery is once it has passed it, so that
// a part that stops there is already off.
double justBelow(double v) { return v - 1e-12 * std::fabs(v); }

// How the evening runs: from fresh to out, stepping through the usable
// charge (ampere-hours) along the curve. Each step is cut at the scene's
// breaks; between them the current is taken as a straight line in the
// charge used (the LEDs' curves bend little over one of the 200 steps), so
// the time dt = C df / I(f) is summed with the logarithmic mean,
// and the half and out moments are found where the light crosses them.
class Run {
public:
    // leakPerHour: the share of its charge the battery loses by itself in an
    // hour; what it still holds leaks away beside what the scene draws.
    Run(const Scene& scene, double charge, Scene::Load start, double leakPerHour)
        : scene_(scene), charge_(charge), start_(start), leak_(leakPerHour * charge)
    {
    }

    enum class End { Going, Out, Beyond };

    // From `from` to share f of the charge on piece p. Sets halfHours when
    // the light first falls to half, and stops early where it goes out.
    Moment advance(const Moment& from, const Piece& p, double f, std::optional<double>& halfHours, End& end)
    {
        const double vEnd = p.at(f);
        scene_.breaksBetween(vEnd, from.v, breaks_);
        breaks_.push_back(vEnd);
        Moment a = from;
        settle(a, from.light, halfHours, end);
        for (std::size_t i = 0; i < breaks_.size() && end == End::Going; ++i) {
            const bool last = i + 1 == breaks_.size();
            const double fb = last ? f : p.f0 + (p.f1 - p.f0) * (p.v0 - breaks_[i]) / (p.v0 - p.v1);
            Moment b = at(a, std::clamp(fb, a.f, f), last ? vEnd : breaks_[i]);
            if (!halfHours && b.light <= halfLight)
                halfHours = crossing(a, b, p, halfLight).hours;
            if (b.light < outLight)
                b = crossing(a, b, p, outLight);
            if (b.hours >= hoursCap) {
                end = End::Beyond;
                return a;
            }
            if (b.light < outLight * (1 + 1e-9)) {
                end = End::Out;
                return b;
            }
            if (last)
                return b;
            a = b;
            settle(a, b.light, halfHours, end);
        }
        return a;
    }

    double lightOf(const Scene::Load& load) const
    {
        // A scene with nothing that gives light follows its current.
        return start_.light > 0 ? load.light / start_.light : (start_.amps > 0 ? load.amps / start_.amps : 0);
    }

private:
    // The moment at share f and volts v, reached from a.
    Moment at(const Moment& a, double f, double v) const
    {
        Moment m;
        m.f = f;
        m.v = v;
        m.load = scene_.at(v);
        m.light = lightOf(m.load);
        const double from = a.load.amps + leak_ * (1 - a.f), to = m.load.amps + leak_ * (1 - f);
        const double mean = from > 0 && to > 0 ? logMean(from, to) : 0;
        const double used = charge_ * (f - a.f);
        // A load too small for its hours to be told stops the run at the cap.
        m.hours = used <= 0 ? a.hours : mean > 0 && used < (hoursCap - a.hours) * mean ? a.hours + used / mean : hoursCap;
        return m;
    }
    // Where, between a and b on piece p, the light falls to level: it is a
    // straight line in between.
    Moment crossing(const Moment& a, const Moment& b, const Piece& p, double level) const
    {
        const double share = a.light > b.light ? std::clamp((a.light - level) / (a.light - b.light), 0.0, 1.0) : 1.0;
        const double f = a.f + share * (b.f - a.f);
        return at(a, f, p.at(f));
    }
    // Past a break: the load just below it, and a light that jumped there.
    void settle(Moment& m, double lightAbove, std::optional<double>& halfHours, End& end) const
    {
        m.load = scene_.at(justBelow(m.v));
        m.light = lightOf(m.load);
        if (!halfHours && lightAbove > halfLight && m.light <= halfLight)
            halfHours = m.hours;
        if (m.light < outLight)
            end = End::Out;
    }

    const Scene& scene_;
    double charge_;
    Scene::Load start_;
    double leak_;  // amperes lost by itself when full
    std::vector<double> breaks_;
};

EveningPoint pointOf(const Moment& m) { return {m.hours, m.v, m.load.amps, m.light}; }

// "circa 31 ore", "meno di un minuto", "più di 100000 ore".
std::string aboutHours(double hours, std::string_view sep)
{
    if (hours > maxHoursTold)
        return "più di " + figures::number(maxHoursTold, sep) + " ore";
    if (hours * 60 < 0.5)
        return "meno di un minuto";
    return "circa " + hoursText(hours, sep);
}

// "Luce piena …" -> "luce piena …": the sentences start with an ASCII capital.
std::string lowerFirst(std::string text)
{
    if (!text.empty() && text[0] >= 'A' && text[0] <= 'Z')
        text[0] = static_cast<char>(text[0] - 'A' + 'a');
    return text;
}

// What the verdict says of a battery's or a power bank's evening.
void tellEvening(const Plan& plan, EveningResult& e, bool emptied, std::string_view sep)
{
    if (!e.halfLightHours || *e.halfLightHours > maxHoursTold) {
        e.text = "Più di " + figures::number(maxHoursTold, sep) + " ore di luce.";
        return;
    }
    const double half = *e.halfLightHours;
    const SupplyKindInfo& kind = supplyKindInfo(plan.supply.kind);
    if (!e.outHours) {
        e.text = "Metà luce dopo " + aboutHours(half, sep) + ", spenta dopo più di " + figures::number(maxHoursTold, sep) +
                 " ore";
    } else if (*e.outHours > half && aboutHours(*e.outHours, sep) != aboutHours(half, sep)) {
        e.text = "Metà luce dopo " + aboutHours(half, sep) + (emptied ? ", batteria scarica dopo " : ", spenta dopo ") +
                 aboutHours(*e.outHours, sep);
    } else if (!kind.cells) {
        e.text = "Luce piena per " + aboutHours(half, sep) + ", " + std::string(kind.goesOut);
    } else {
        e.text = "Luce sopra la metà per " + aboutHours(half, sep) + ", fino a batteria scarica";
    }
    const double perEvening = readPlanNumber(plan.eveningHours);
    if (eveningIsCounted(perEvening)) {
        e.evenings = std::floor(half / perEvening * (1 + 1e-12));
        const std::string evening = " da " + hoursText(perEvening, sep);
        e.text += *e.evenings < 1 ? ": non basta per una sera" + evening
                                  : ": " + counted(static_cast<long long>(*e.evenings), "sera", "sere") + evening;
    }
    e.text += ".";
}

std::string eveningNote(const Plan& plan, const PlanResult& result)
{
    std::string note;
    if (const SupplyKindInfo& kind = supplyKindInfo(plan.supply.kind); !kind.cells) {
        note = filled(kind.eveningNote, {{"share", percent(kind.usableShare, "il ")}});
    } else {
        const ChemistryInfo& chem = chemistryInfo(plan.supply.chemistry);
        note = "Stima dalle " + std::string(chem.source) + ": si conta " + percent(chem.usableShare, "il ") +
               " della capacità dichiarata, e mentre la batteria si scarica la tensione cala e con lei la corrente "
               "dei LED: la luce si affievolisce prima della fine. Si conta anche che " +
               std::string(chem.selfDischargeText) + ".";
    }
    const CycleResult& cycle = result.cycle;
    if (cycle.worst >= 0 && cycle.averageCurrent != result.totals.current)
        note += " La corrente è la media del ciclo, fase per fase, con la luminosità di ogni gruppo.";
    return note;
}

// The largest resistor in the table that draws at least amps at volts.
std::optional<double> valueDrawing(double volts, double amps)
{
    std::optional<double> best;
    const double most = volts / amps;
    for (int row = 0; row < Module1::decadeCount; ++row)
        for (int c = 0; c < Module1::baseCount; ++c)
            if (const auto v = Module1::tabella(c, row); v && *v <= most * (1 + 1e-12) && (!best || *v > *best))
                best = *v;
    return best;
}

// A power bank switches itself off when the scene draws too little: said
// for the whole scene, or for the lightest phase, in which it goes off and
// stays off.
std::string keepOnWarning(const PlanResult& result, double keepOnMa, std::string_view sep)
{
    const CycleResult& cycle = result.cycle;
    const double keepOn = keepOnMa / 1000;
    const auto tooLittle = [&](double amps) { return amps < keepOn * (1 - 1e-9); };
    const std::string below = ", meno dei " + current(keepOn, sep) + " che tengono acceso un power bank";
    std::string text;
    if (cycle.worst < 0 || tooLittle(cycle.phases[static_cast<std::size_t>(cycle.worst)].current)) {
        const double most = cycle.worst < 0 ? result.totals.current
                                            : cycle.phases[static_cast<std::size_t>(cycle.worst)].current;
        if (!tooLittle(most))
            return {};
        const bool steady = std::all_of(cycle.phases.begin(), cycle.phases.end(),
                                        [&](const PhaseLoad& p) { return p.current == most; });
        text = "La scena assorbe " + std::string(steady ? "" : "al massimo ") + current(most, sep) + below +
               ": dopo alcuni secondi si spegne da solo.";
    } else {
        const PhaseLoad* lightest = nullptr;
        for (const PhaseLoad& p : cycle.phases)
            if ((cycle.sharesTotal <= 0 || p.share > 0) && (!lightest || p.current < lightest->current))
                lightest = &p;
        if (!lightest || !tooLittle(lightest->current))
            return {};
        text = "Nella fase «" + lightest->name + "» la scena assorbe " + current(lightest->current, sep) + below +
               ": lì si spegne da solo dopo alcuni secondi e non si riaccende.";
    }
    text += " Serve un power bank con la modalità per piccoli carichi (sempre acceso)";
    const double v = result.range.nominal;
    if (const auto r = valueDrawing(v, keepOn); r && v > 0) {
        const double amps = v / *r;
        text += ", oppure un carico che lo tenga acceso: una resistenza da " + resistorText(*r, sep) + " " +
                buyableRating(v * amps, sep) + " tra il + e il − dei " + volts(v, sep) + " assorbe " +
                current(amps, sep) + " (e accorcia la durata)";
    }
    return text + ".";
}

}  // namespace

void fillEvening(const Plan& plan, PlanResult& result, std::string_view sep)
{
    const Supply& supply = plan.supply;
    const SupplyKindInfo& kind = supplyKindInfo(supply.kind);
    if (!kind.capacity)
        return;
    SupplyVerdict& verdict = result.verdict;
    if (!verdict.text.empty())
        return;
    if (kind.keepOnMa > 0) {
        verdict.warning = keepOnWarning(result, keepOnMa(supply), sep);
        verdict.ok = verdict.warning.empty();
    }
    const double capacity = readPlanNumber(supply.capacityMah);
    if (!(capacity > 0) || capacity > maxSupplyFigure) {
        verdict.text = "Indicare la capacità " + std::string(kind.ofIt) + ", in mAh, per stimare le ore di luce.";
        return;
    }
    const double share = kind.cells ? chemistryInfo(supply.chemistry).usableShare : kind.usableShare;
    const Scene scene(plan, result);
    const std::vector<Piece> pieces = piecesOf(supply, result.range);
    Moment now;
    now.v = pieces.front().v0;
    now.load = scene.at(now.v);
    now.light = 1;
    if (!(now.load.amps > 0)) {
        verdict.text = "Con la batteria carica, " + figures::number(now.v, sep) +
                       " V, la scena non assorbe corrente: le ore di luce non si stimano.";
        return;
    }
    constexpr double hoursInAMonth = 30.4 * 24;
    const double leak = kind.cells ? chemistryInfo(supply.chemistry).selfDischargePerMonth / hoursInAMonth : 0;
    Run run(scene, capacity * share / 1000, now.load, leak);
    EveningResult& e = result.evening;
    e.present = true;
    e.averaged = result.cycle.worst >= 0 && result.cycle.averageCurrent != result.totals.current;
    e.points.reserve(eveningPoints);
    e.points.push_back(pointOf(now));

    // One step at least on each piece, the other points shared by length.
    const std::size_t spare = eveningPoints - 1 - pieces.size();
    Run::End end = Run::End::Going;
    for (std::size_t i = 0; i < pieces.size() && end == Run::End::Going; ++i) {
        const Piece& p = pieces[i];
        const auto steps = 1 + static_cast<std::size_t>(std::floor(double(spare) * (p.f1 - p.f0)));
        for (std::size_t k = 1; k <= steps && end == Run::End::Going; ++k) {
            const double f = k == steps ? p.f1 : p.f0 + (p.f1 - p.f0) * double(k) / double(steps);
            now = run.advance(now, p, f, e.halfLightHours, end);
            if (end != Run::End::Beyond)
                e.points.push_back(pointOf(now));
        }
    }
    if (end != Run::End::Beyond)
        e.outHours = now.hours;
    if (!e.halfLightHours)
        e.halfLightHours = e.outHours;
    tellEvening(plan, e, end == Run::End::Going, sep);
    e.note = eveningNote(plan, result);
    verdict.hours = e.halfLightHours;
    verdict.evenings = e.evenings;
    // A bank that switches itself off lights the scene for seconds: its
    // hours hold only once the warning's remedy is in place.
    verdict.text = verdict.warning.empty() ? e.text : "Se resta acceso: " + lowerFirst(e.text);
    verdict.note = e.note;
}

}  // namespace plansupply
