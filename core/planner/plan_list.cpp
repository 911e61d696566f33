#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <map>
#include <span>
#include <tuple>

#include "core/controller/program.h"
#include "core/shared/figures.h"
#include "core/shared/numtext.h"
#include "core/planner/plan.h"
#include "core/planner/plan_list.h"
#include "core/planner/plan_wire.h"
#include "core/shared/numtext.h"
#include "core/shared/plan_text.h"

using namespace plantext;

namespace {

// Resistors merge only when both the exact value and the rating text agree; one value in two
// ratings makes two rows.
struct ResistorKey {
    double ohms;
    std::string rating;
    bool operator<(const ResistorKey& o) const { return std::tie(ohms, rating) < std::tie(o.ohms, o.rating); }
};

struct ResistorCount {
    int quantity = 0;
    double leastPower = 0;  // orders the classes of one value from the smallest
};

// A preset whose name starts with a kind's word in the list is not named
// again: "Alimentatore 12 V", not "Alimentatore 12 V (alimentatore)".
bool startsWithKindWord(std::string_view presetName)
{
    const std::string lower = lowerAscii(presetName);
    return std::any_of(supplyKinds().begin(), supplyKinds().end(),
                       [&](const SupplyKindInfo& k) { return lower.starts_with(lowerAscii(k.listWord)); });
}

// Alkaline cells are what a battery has always been here, and are not said.
bool saysChemistry(std::string_view presetName, Chemistry chemistry)
{
    const std::string_view word = chemistryInfo(chemistry).presetWord;
    return word.empty() || lowerAscii(presetName).find(word) != std::string::npos;
}

std::string supplyItem(const Supply& supply, std::string_view sep)
{
    const SupplyKindInfo& kind = supplyKindInfo(supply.kind);
    std::string item(kind.listWord);
    // A voltage that cannot be used ("1E999" reads as an infinity) is left
    // for the supply's reason to explain, not written as "Inf V".
    if (const double v = readPlanNumber(supply.voltage); v > 0 && v <= maxSupplyVolts)
        item += " " + volts(v, sep) + (kind.alternating ? "~" : "");
    const bool battery = kind.cells;
    std::vector<std::string> said;
    bool chemistrySaid = !battery || chemistryInfo(supply.chemistry).presetWord.empty();
    if (const auto preset = matchingSupplyPreset(supply);
        preset && (!battery || supplyPresets()[*preset].chemistry == supply.chemistry)) {
        const std::string_view name = supplyPresets()[*preset].name;
        if (!startsWithKindWord(name))
            said.emplace_back(name);
        chemistrySaid = chemistrySaid || saysChemistry(name, supply.chemistry);
    }
    if (!chemistrySaid)
        said.emplace_back(chemistryInfo(supply.chemistry).name);
    for (std::size_t i = 0; i < said.size(); ++i)
        item += (i ? ", " : " (") + said[i] + (i + 1 == said.size() ? ")" : "");
    return item;
}

std::string supplyDetail(const Supply& supply, const SupplyVerdict& verdict, std::string_view sep)
{
    const SupplyKindInfo& kind = supplyKindInfo(supply.kind);
    std::string detail;
    if (kind.capacity) {
        const double capacity = readPlanNumber(supply.capacityMah);
        if (capacity > 0 && capacity <= maxSupplyFigure)
            detail = figures::number(capacity, sep) + " mAh";
    } else if (verdict.neededRatingMa) {
        detail = "da almeno " + current(*verdict.neededRatingMa / 1000, sep);
    } else if (verdict.ratingAmps) {
        detail = "da " + current(*verdict.ratingAmps, sep);
    }
    // Its alternating voltage is made direct by a bridge and smoothed.
    if (kind.alternating)
        detail += std::string(detail.empty() ? "" : ", ") + "con ponte raddrizzatore e condensatore";
    return detail;
}

// The fuses by value, the main one with the branches'.
void addFuseRows(const PlanResult& result, std::size_t groups, std::string_view sep, std::vector<ShoppingRow>& rows)
{
    std::map<double, int> fuses;
    for (std::size_t i = 0; i < groups; ++i)
        if (const GroupResult& g = result.groups[i]; g.possible() && g.fuse.amps)
            ++fuses[*g.fuse.amps];
    if (result.mainFuse.amps)
        ++fuses[*result.mainFuse.amps];
    for (const auto& [amps, quantity] : fuses)
        rows.push_back({ShoppingKind::Fuse, quantity, "Fusibile " + figures::number(amps, sep) + " A",
                        "5×20 mm rapido, con portafusibile"});
}

// The wires by section, thinnest first: both conductors of every run.
void addWireRows(const Plan& plan, const PlanResult& result, std::size_t groups, std::string_view sep,
                 std::vector<ShoppingRow>& rows)
{
    struct Run {
        double metres = 0;  // one way, summed
        bool insulated = true;
    };
    std::map<std::pair<double, std::string>, Run> wires;
    for (std::size_t i = 0; i < groups; ++i) {
        const GroupResult& g = result.groups[i];
        if (!g.possible() || !g.wire.present)
            continue;
        const std::string& typed = plan.groups[i].wireSection;
        Run& run = wires[{g.wire.mm2, planwire::wireName(typed, sep)}];
        run.metres += g.wire.lengthM;
        run.insulated = planwire::readWire(typed).form != planwire::WireForm::Diameter;
    }
    // The quantity is metres, whole ones to buy: the detail starts with
    // them, so that the row does not read as so many pieces.
    for (const auto& [key, run] : wires) {
        const int metres = static_cast<int>(std::ceil(2 * run.metres * (1 - 1e-12)));
        rows.push_back({ShoppingKind::Wire, metres, "Filo " + key.second,
                        std::to_string(metres) + " m in tutto, 2 × " + figures::number(run.metres, sep) + " m" +
                            (run.insulated ? " (rosso e nero)" : "")});
    }
}

// A ready-made part as it is bought: quantity, item and detail, as its
// kind's row words them.
ShoppingRow partRow(const Group& group, const GroupResult& g, std::string_view sep)
{
    const GroupKindInfo& kind = groupKindInfo(group.kind);
    const double rated = readPlanNumber(group.ratedVoltage);
    const double segment = readCentimetres(group.segmentCm).centimetres;
    std::string name(trimmed(group.name));
    if (name.empty()) {
        name = kind.name;
        name[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(name[0])));
    }
    const auto words = [&](std::string_view text) {
        return filled(text, {{"volts", volts(rated, sep)},
                             {"mA", figures::number(readPlanNumber(group.currentMa), sep)},
                             {"wpm", figures::number(readPlanNumber(group.wattsPerMetre), sep)},
                             {"current", current(g.current, sep)},
                             {"cm", figures::number(g.pieces * segment, 6, sep)},
                             {"segments", counted(g.pieces, "segmento", "segmenti")},
                             {"name", name}});
    };
    const bool byWatts = !usesFigure(group, GroupFigure::Current);
    return {ShoppingKind::Part, usesFigure(group, GroupFigure::Count) ? g.pieces : 1, words(kind.listItem),
            words(byWatts ? kind.listDetailByWatts : kind.listDetail)};
}

// The smallest of the ratings at or above x; the largest when none is.
double ratingFor(std::span<const double> ratings, double x)
{
    for (const double r : ratings)
        if (r >= x * (1 - 1e-12))
            return r;
    return ratings.back();
}

// The common working voltages of capacitors and a bridge's reverse voltage.
constexpr std::array<double, 11> capacitorVolts = {6.3, 10, 16, 25, 35, 50, 63, 100, 160, 250, 450};
constexpr std::array<double, 7> bridgeVolts = {50, 100, 200, 400, 600, 800, 1000};
constexpr std::array<double, 11> bridgeAmps = {1, 1.5, 2, 3, 4, 6, 8, 10, 15, 25, 35};

// The electrolytics sold in every shop: 1, 2,2 and 4,7 of each decade, µF.
double electrolyticFor(double microfarads)
{
    for (double decade = 100;; decade *= 10)
        for (const double step : {1.0, 2.2, 4.7})
            if (step * decade >= microfarads * (1 - 1e-12) || decade > 1e6)
                return step * decade;
}

// A transformer's bridge and smoothing capacitor, as smoothingParts sizes them.
void addBridgeRows(const Supply& supply, const PlanResult& result, std::string_view sep, std::vector<ShoppingRow>& rows)
{
    const std::optional<SmoothingParts> parts = smoothingParts(supply, result);
    if (!parts)
        return;
    rows.push_back({ShoppingKind::Part, 1, "Ponte raddrizzatore",
                    figures::number(parts->bridgeAmps, sep) + " A, " + figures::number(parts->bridgeVolts, sep) + " V"});
    rows.push_back({ShoppingKind::Part, 1, "Condensatore elettrolitico " + figures::number(parts->microfarads, sep) + " µF",
                    figures::number(parts->capacitorVolts, sep) + " V"});
}

// Each rail's regulator and its two capacitors, each for the voltage it
// sees; alike ones of several rails are bought together.
void addRailRows(const Plan& plan, const PlanResult& result, std::string_view sep, std::vector<ShoppingRow>& rows)
{
    std::vector<ShoppingRow> bought;
    const auto buy = [&](std::string item, std::string detail) {
        const auto same = std::find_if(bought.begin(), bought.end(), [&](const ShoppingRow& r) {
            return r.item == item && r.detail == detail;
        });
        if (same != bought.end())
            ++same->quantity;
        else
            bought.push_back({ShoppingKind::Part, 1, std::move(item), std::move(detail)});
    };
    for (std::size_t r = 0; r < plan.rails.size() && r < result.rails.size(); ++r) {
        const RailResult& made = result.rails[r];
        if (plan.rails[r].kind == RailKind::None || !made.reason.empty() || made.item.empty())
            continue;
        buy(made.item, made.needsHeatsink ? "con dissipatore" : std::string());
        const RailKindInfo& rail = railKindInfo(plan.rails[r].kind);
        const auto capacitor = [&](double microfarads, double v, std::string_view where) {
            buy("Condensatore " + figures::number(microfarads, sep) + " µF",
                std::string(rail.capacitorKind) + ", " + figures::number(ratingFor(capacitorVolts, v), sep) + " V, " +
                    std::string(where));
        };
        capacitor(rail.inputMicrofarads, result.range.high, "all'ingresso del regolatore");
        capacitor(rail.outputMicrofarads, made.volts, "all'uscita del regolatore");
    }
    rows.insert(rows.end(), bought.begin(), bought.end());
}

// The controller, when a group has an output: the board, a driver module
// for each output that needs one, the step-down module that feeds the
// board, and the jumper wires from the board's pins to the modules.
void addControllerRows(const Plan& plan, const PlanResult& result, std::string_view sep,
                       std::vector<ShoppingRow>& rows)
{
    const std::size_t n = std::min(plan.groups.size(), result.groups.size());
    bool outputs = false;
    for (std::size_t i = 0; i < n; ++i)
        outputs = outputs || (result.groups[i].possible() && !isBlank(plan.groups[i].output));
    if (!outputs)
        return;
    using namespace controller;
    const Program program = buildProgram(controllerInput(plan, result), sep);
    const BoardInfo& board = boardInfo(plan.board);
    const BoardFeedInfo& feed = boardFeedInfo(plan.boardFeed);
    rows.push_back({ShoppingKind::Part, 1, std::string(board.name),
                    "e il suo cavo USB; alimentazione: " + std::string(feed.name)});
    // A wire from the board to each module's input, its GND and a relay's
    // coil; one to the common ground, one or two for the feed, one for the
    // test. The Nano's pins are male, as the modules' are.
    int jumpers = 1 + (plan.boardFeed == BoardFeed::StepDown ? 2 : feed.fromSupply ? 1 : 0) + (program.testPin ? 1 : 0);
    for (const DriverInfo& d : drivers()) {
        std::string pins;
        int count = 0;
        for (const Channel& c : program.channels)
            if (c.driver == d.limit) {
                pins += (pins.empty() ? "" : ", ") + std::string(c.pin.label);
                ++count;
            }
        jumpers += count * (d.pinFeeds ? 1 : d.coilAmps > 0 ? 3 : 2);
        if (count > 0 && !d.item.empty())
            rows.push_back({ShoppingKind::Part, count, std::string(d.item), "uno per uscita: " + pins});
    }
    if (plan.boardFeed == BoardFeed::StepDown)
        rows.push_back({ShoppingKind::Part, 1, "Modulo step-down 5 V",
                        "per la scheda: ingresso fino a " + figures::volts(result.range.high, sep) +
                            ", uscita 5 V, almeno " + figures::amperes(program.boardAmps, sep)});
    rows.push_back({ShoppingKind::Part, jumpers, "Cavetto jumper 20 cm",
                    std::string(plan.board == Board::Nano ? "femmina-femmina" : "maschio-femmina") +
                        ", dai pin ai moduli; in strisce da 40"});
}

std::string line(const ShoppingRow& row)
{
    // A wire's quantity is in metres, which its detail says.
    const bool pieces = row.quantity > 0 && row.kind != ShoppingKind::Wire;
    std::string text = pieces ? std::to_string(row.quantity) + " × " + row.item : row.item;
    if (!row.detail.empty())
        text += (row.kind == ShoppingKind::Total ? ": " : ", ") + row.detail;
    return text;
}

}  // namespace

// The bridge carries twice the scene's current (it conducts in short peaks)
// and blocks twice the peak with no load; the capacitor holds the ripple to
// rippleShare of the rectified voltage, C = I / (ripple Hz × ΔV), and works
// at the next common voltage above that peak.
std::optional<SmoothingParts> smoothingParts(const Supply& supply, const PlanResult& result)
{
    constexpr double rippleShare = 0.10;
    const SupplyKindInfo& kind = supplyKindInfo(supply.kind);
    if (!(kind.rippleHz > 0) || !supply.bridge || !result.supplyReason.empty() || !(result.range.nominal > 0))
        return std::nullopt;
    const double amps = result.totals.current;
    const double peak = result.range.high;
    return SmoothingParts{ratingFor(bridgeAmps, 2 * amps), ratingFor(bridgeVolts, 2 * (peak + bridgeDropVolts)),
                          electrolyticFor(amps / (kind.rippleHz * rippleShare * result.range.nominal) * 1e6),
                          ratingFor(capacitorVolts, peak)};
}

double capacitorRating(double volts) { return ratingFor(capacitorVolts, volts); }

ShoppingList shoppingList(const Plan& plan, const PlanResult& result, std::string_view decimalSeparator)
{
    const std::string_view sep = decimalSeparator;
    std::map<ResistorKey, ResistorCount> resistors;
    std::map<std::pair<LedColour, double>, int> leds;
    std::vector<ShoppingRow> parts;  // in the plan's order, alike ones together
    const std::size_t n = std::min(plan.groups.size(), result.groups.size());
    for (std::size_t i = 0; i < n; ++i) {
        const GroupResult& g = result.groups[i];
        if (!g.possible())
            continue;
        if (!groupKindInfo(plan.groups[i].kind).leds) {
            ShoppingRow row = partRow(plan.groups[i], g, sep);
            const auto same = std::find_if(parts.begin(), parts.end(), [&](const ShoppingRow& r) {
                return r.item == row.item && r.detail == row.detail;
            });
            if (same == parts.end())
                parts.push_back(std::move(row));
            else
                same->quantity += row.quantity;
            if (const auto& s = g.pieceResistor) {
                auto& bucket = resistors[{s->chosen, s->chosenRating}];
                bucket.leastPower = bucket.quantity ? std::min(bucket.leastPower, s->power) : s->power;
                bucket.quantity += g.pieces;
            }
            continue;
        }
        for (const auto& s : g.kinds) {
            auto& bucket = resistors[{s.chosen, s.chosenRating}];
            bucket.leastPower = bucket.quantity ? std::min(bucket.leastPower, s.power) : s.power;
            bucket.quantity += s.count;
        }
        // LEDs whose voltages read the same are bought as one row.
        leds[{plan.groups[i].colour, figures::threeDigits(g.forwardVolts)}] += g.leds;
    }

    std::vector<std::pair<ResistorKey, ResistorCount>> ordered(resistors.begin(), resistors.end());
    std::stable_sort(ordered.begin(), ordered.end(), [](const auto& a, const auto& b) {
        return std::tie(a.first.ohms, a.second.leastPower) < std::tie(b.first.ohms, b.second.leastPower);
    });

    ShoppingList list;
    for (const auto& [key, count] : ordered)
        list.rows.push_back({ShoppingKind::Resistor, count.quantity, "Resistenza " + resistorText(key.ohms, sep),
                             key.rating});
    for (const auto& [key, quantity] : leds)
        list.rows.push_back({ShoppingKind::Led, quantity, "LED " + std::string(ledColourInfo(key.first).name),
                             volts(key.second, sep)});
    list.rows.insert(list.rows.end(), parts.begin(), parts.end());
    addRailRows(plan, result, sep, list.rows);
    addBridgeRows(plan.supply, result, sep, list.rows);
    addControllerRows(plan, result, sep, list.rows);
    addFuseRows(result, n, sep, list.rows);
    addWireRows(plan, result, n, sep, list.rows);
    list.rows.push_back({ShoppingKind::Supply, 1, supplyItem(plan.supply, sep),
                         supplyDetail(plan.supply, result.verdict, sep)});

    const Totals& t = result.totals;
    std::string total = counted(t.resistors, "resistenza", "resistenze") + " e " + std::to_string(t.leds) +
                        " LED; assorbimento " + t.currentText + ", " + t.powerText;
    if (t.impossible > 0)
        total += "; " +
                 counted(t.impossible, "gruppo escluso perché impossibile", "gruppi esclusi perché impossibili");
    list.rows.push_back({ShoppingKind::Total, 0, "Totale", total});

    list.text = "Lista della spesa\n";
    for (const auto& row : list.rows)
        list.text += line(row) + "\n";
    return list;
}

std::string supplyLine(const Supply& supply, std::string_view decimalSeparator)
{
    const SupplyKindInfo& kind = supplyKindInfo(supply.kind);
    std::string line = supplyItem(supply, decimalSeparator);
    const double amount = readPlanNumber(kind.rated ? supply.ratingMa : supply.capacityMah);
    if (amount > 0 && amount <= maxSupplyFigure)
        line += (kind.rated ? ", corrente nominale " : ", capacità ") +
                figures::measured(amount, kind.rated ? "mA" : "mAh", decimalSeparator, 15);
    return line;
}
