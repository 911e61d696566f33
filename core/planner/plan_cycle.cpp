#include "core/planner/plan_cycle.h"

#include <algorithm>
#include <cmath>

#include "core/controller/program.h"

#include "core/shared/figures.h"
#include "core/planner/plan_result.h"
#include "core/shared/numtext.h"
#include "core/shared/plan_text.h"

using namespace plantext;

namespace plancycle {

namespace {

// A share beyond this is no share of a cycle; it would only risk the sums.
constexpr double maxSharePercent = 1e6;

double railEfficiency(const Rail& rail) { return readPlanNumber(rail.efficiencyPercent) / 100; }

// "7805" for the whole voltages the series is sold in.
std::string linearItem(double v, std::string_view sep)
{
    static constexpr int series[] = {5, 6, 8, 9, 10, 12, 15, 18, 24};
    std::string item = "Regolatore lineare " + volts(v, sep);
    for (int s : series)
        if (v == s)
            return item + " (78" + (s < 10 ? "0" : "") + std::to_string(s) + ")";
    return item + " (regolabile)";
}

std::string phaseName(const Phase& phase, std::size_t index)
{
    const std::string_view name = trimmed(phase.name);
    return name.empty() ? "fase " + std::to_string(index + 1) : std::string(name);
}

std::string groupName(const Group& group, std::size_t index)
{
    const std::string_view name = trimmed(group.name);
    return name.empty() ? "gruppo " + std::to_string(index + 1) : std::string(name);
}

// A phase's share in percent as it is used: a negative, absurd or unreadable
// one counts nothing.
double shareOf(const Phase& phase)
{
    const double x = readPlanNumber(phase.sharePercent);
    return std::isfinite(x) && x >= 0 && x <= maxSharePercent ? x : 0;
}

void fillShares(const Plan& plan, CycleResult& cycle, std::string_view sep)
{
    std::string bad;
    for (std::size_t i = 0; i < plan.phases.size(); ++i) {
        const Phase& p = plan.phases[i];
        const double x = shareOf(p);
        cycle.sharesTotal += x;
        const NumberScan scan = scanNumber(p.sharePercent, DecimalMark::PointOrComma);
        if ((!scan.found && !isBlank(p.sharePercent)) || (scan.found && x != scan.value))
            bad += " La quota di " + quoted(phaseName(p, i)) + ", " + quoted(trimmed(p.sharePercent)) +
                   ", non è una quota valida: conta 0 %.";
    }
    const std::string total = figures::number(cycle.sharesTotal, 4, sep) + " %";
    // A plan without phases is lit all the time: no shares to add up.
    if (plan.phases.empty())
        return;
    if (cycle.sharesTotal <= 0)
        cycle.sharesNotice = "Le fasi sommano 0 %: la media del ciclo conta ogni fase allo stesso modo.";
    else if (std::fabs(cycle.sharesTotal - 100) > sharesSlackPercent)
        cycle.sharesNotice = "Le fasi sommano " + total +
                             ", non 100 %: ogni fase conta per la quota scritta, e la media del ciclo "
                             "la divide per il totale, " + total + ".";
    if (!bad.empty())
        cycle.sharesNotice += (cycle.sharesNotice.empty() ? bad.substr(1) : bad);
}

std::string worstText(const Plan& plan, const CycleResult& cycle)
{
    const PhaseLoad& worst = cycle.phases[static_cast<std::size_t>(cycle.worst)];
    if (worst.current <= 0)
        return "Nessuna fase accende qualcosa.";
    const bool even = std::all_of(cycle.phases.begin(), cycle.phases.end(),
                                  [&](const PhaseLoad& p) { return p.current == worst.current; });
    if (even)
        return "Ogni fase assorbe " + worst.currentText + ": il carico non cambia nel ciclo.";
    const std::string called = phaseCalled(plan.phases[static_cast<std::size_t>(cycle.worst)],
                                           static_cast<std::size_t>(cycle.worst));
    const std::string over = percent(worst.current / cycle.averageCurrent - 1, "il ");
    return "La fase più pesante è " + called + ": " + worst.currentText + ", " + over +
           " in più della media del ciclo (" + cycle.averageText + ").";
}

// "tramonto 100 %, notte 30 %", "sempre", or "mai" for a group lit in no phase.
std::string phasesText(const Plan& plan, const Group& group, std::string_view sep)
{
    if (group.always)
        return "sempre";
    std::string text;
    for (std::size_t i = 0; i < plan.phases.size(); ++i)
        if (const double b = brightnessIn(group, i); b > 0)
            text += (text.empty() ? "" : ", ") + phaseName(plan.phases[i], i) + " " +
                    figures::number(std::round(b * 1000) / 10, sep) + " %";
    return text.empty() ? "mai" : text;
}

std::string limitText(const OutputLimitInfo& limit, double amps, std::string_view sep)
{
    if (!(limit.maxAmps > 0))
        return {};
    std::string text = std::string(limit.name) + ", " + current(limit.maxAmps, sep) + " al massimo";
    if (amps > limit.maxAmps * (1 + 1e-9)) {
        text += ": l'uscita ne porta " + current(amps, sep) + ", troppi";
        text += "; " + std::string(limit.remedy);
    }
    return text;
}

void fillController(const Plan& plan, PlanResult& result, std::string_view sep)
{
    for (std::size_t i = 0; i < result.groups.size(); ++i) {
        const GroupResult& g = result.groups[i];
        if (!g.possible())
            continue;
        const Group& group = plan.groups[i];
        ControllerRow row;
        row.group = static_cast<int>(i);
        row.output = group.output;
        row.phasesText = phasesText(plan, group, sep);
        row.current = g.current;
        row.currentText = current(g.current, sep);
        const OutputLimitInfo& limit = outputLimitInfo(group.outputLimit);
        row.overLimit = limit.maxAmps > 0 && g.current > limit.maxAmps * (1 + 1e-9);
        row.limitText = limitText(limit, g.current, sep);
        result.controller.push_back(std::move(row));
    }
}

void fillRail(const Plan& plan, std::size_t index, double supply, double outAmps, PlanResult& result,
              std::string_view sep)
{
    const Rail& made = plan.rails[index];
    RailResult& rail = result.rails[index];
    if (!railUsable(made, rail))
        return;
    const bool linear = made.kind == RailKind::Linear;
    rail.outputCurrent = outAmps;
    rail.inputCurrent = railInput(made, rail, supply, outAmps);
    // What goes in and does not come out: for a 78xx (Vin - Vout) * I, and its own current at Vin.
    rail.heatWatts = std::max(0.0, supply * rail.inputCurrent - rail.volts * outAmps);
    rail.heatText = watts(rail.heatWatts, sep);
    rail.needsHeatsink = linear && rail.heatWatts > heatsinkWatts;
    // Among several rails each text says whose it is: "Linea 5 V, regolatore lineare".
    const auto whose = [&](std::string what) {
        if (plan.rails.size() == 1)
            return what;
        what.front() = static_cast<char>(what.front() - 'A' + 'a');
        return rail.name + ", " + what;
    };
    const std::string from = " da " + volts(supply, sep) + " a " + volts(rail.volts, sep);
    const std::string flows = ": al massimo dà " + current(outAmps, sep) + " e ne prende " +
                              current(rail.inputCurrent, sep) + " dall'alimentazione; ";
    if (linear) {
        rail.text = whose("Regolatore lineare") + from + flows + "scalda " + rail.heatText + ".";
        if (rail.needsHeatsink)
            rail.text += " Serve un dissipatore: un TO-220 senza dissipatore regge circa " +
                         watts(heatsinkWatts, sep) + ".";
        else
            rail.text += " Basta senza dissipatore: un TO-220 regge circa " + watts(heatsinkWatts, sep) + ".";
        if (outAmps > linearMaxAmps)
            rail.text += " Oltre " + current(linearMaxAmps, sep) +
                         " un 78xx non basta: meglio un modulo step-down o più regolatori.";
    } else {
        rail.text = whose("Modulo step-down") + from + ", rendimento " +
                    figures::number(railEfficiency(made) * 100, sep) + " %" + flows + "perde " + rail.heatText +
                    " in calore.";
    }
}

}  // namespace

std::string phaseCalled(const Phase& phase, std::size_t index)
{
    static constexpr std::pair<std::string_view, std::string_view> articles[] = {
        {"alba", "l'"}, {"giorno", "il "}, {"tramonto", "il "}, {"notte", "la "}, {"crepuscolo", "il "},
        {"sera", "la "}, {"mattina", "la "}, {"pomeriggio", "il "}, {"mezzogiorno", "il "}, {"aurora", "l'"},
    };
    const std::string name(trimmed(phase.name));
    const std::string lower = lowerAscii(name);
    for (const auto& [word, article] : articles)
        if (lower == word)
            return std::string(article) + name;
    if (name.empty())
        return "la fase " + std::to_string(index + 1);
    return "la fase " + quoted(name);
}

std::string railCalled(const Plan& plan, std::size_t index, std::string_view sep)
{
    if (plan.rails.size() == 1)
        return "seconda linea";
    std::string name = railName(plan, index, sep);
    name.front() = 'l';
    return name;
}

RailResult railSetup(const Plan& plan, std::size_t index, double supply, std::string_view sep)
{
    const Rail& rail = plan.rails[index];
    RailResult r;
    r.kind = rail.kind;
    r.name = railName(plan, index, sep);
    if (rail.kind == RailKind::None)
        return r;
    const double v = readPlanNumber(rail.voltage);
    const bool linear = rail.kind == RailKind::Linear;
    r.volts = v > 0 && v <= maxSupplyVolts ? v : 0;
    if (r.volts > 0)
        r.item = linear ? linearItem(v, sep) : "Modulo step-down " + volts(v, sep);
    else
        r.item = linear ? "Regolatore lineare" : "Modulo step-down";
    const double eff = railEfficiency(rail);
    const std::string called = railCalled(plan, index, sep);
    // With one rail its voltage is said after its name; among several the name says it.
    const std::string starting = plan.rails.size() == 1
                                     ? "La seconda linea, " + volts(r.volts > 0 ? v : maxSupplyVolts, sep) + ","
                                     : "La " + called;
    // Among several rails a reason that does not name its rail starts with its name.
    const auto own = [&](std::string text) {
        if (plan.rails.size() == 1)
            return text;
        text.front() = static_cast<char>(text.front() - 'A' + 'a');
        return r.name + ": " + text;
    };
    if (supply <= 0)
        r.reason = "Manca una tensione di alimentazione valida per la " + called + ".";
    else if (!(v > 0))
        r.reason = "La tensione della " + called + " deve essere maggiore di zero.";
    else if (v >= supply)
        r.reason = starting + " deve stare sotto l'alimentazione, " + volts(supply, sep) +
                   ": un regolatore abbassa la tensione, non la alza.";
    else if (linear && supply < v + linearHeadroomVolts - 1e-9)
        r.reason = own("Un regolatore lineare (78xx) vuole all'ingresso almeno " + volts(linearHeadroomVolts, sep) +
                       " più dell'uscita: per " + volts(v, sep) + " servono almeno " +
                       volts(v + linearHeadroomVolts, sep) + ", l'alimentazione ne dà " + volts(supply, sep) + ".");
    else if (!linear && !(eff >= 0.01 && eff <= 1))
        r.reason = own("Il rendimento del modulo step-down va scritto in percento, tra 1 e 100 %.");
    else if (!linear && supply < v + stepDownHeadroomVolts - 1e-9)
        r.reason = own("Un modulo step-down vuole all'ingresso almeno " + volts(stepDownHeadroomVolts, sep) +
                       " più dell'uscita: per " + volts(v, sep) + " servono almeno " +
                       volts(v + stepDownHeadroomVolts, sep) + ", l'alimentazione ne dà " + volts(supply, sep) + ".");
    return r;
}

bool railUsable(const Rail& rail, const RailResult& result)
{
    return rail.kind != RailKind::None && result.reason.empty() && result.volts > 0;
}

double railInput(const Rail& rail, const RailResult& result, double supply, double outAmps)
{
    if (!railUsable(rail, result) || !(supply > 0))
        return 0;
    if (rail.kind == RailKind::Linear)
        return outAmps + linearQuiescentMa / 1000;
    return result.volts * outAmps / (railEfficiency(rail) * supply);
}

double brightnessIn(const Group& group, std::size_t phase)
{
    if (group.always)
        return 1;
    if (phase >= group.phases.size() || !group.phases[phase].on)
        return 0;
    const std::string& text = group.phases[phase].brightnessPercent;
    if (isBlank(text))
        return 1;
    const NumberScan scan = scanNumber(text, DecimalMark::PointOrComma);
    if (!scan.found || !std::isfinite(scan.value) || std::isnan(scan.value))
        return 1;
    return std::clamp(scan.value, 1.0, 100.0) / 100;
}

void brightnessNotices(const Plan& plan, const Group& group, std::vector<std::string>& notices)
{
    if (group.always)
        return;
    for (std::size_t i = 0; i < plan.phases.size() && i < group.phases.size(); ++i) {
        const PhaseUse& use = group.phases[i];
        if (!use.on || isBlank(use.brightnessPercent))
            continue;
        const NumberScan scan = scanNumber(use.brightnessPercent, DecimalMark::PointOrComma);
        const std::string name = std::string(fieldBrightness) + " (" + phaseName(plan.phases[i], i) + "): " +
                                 quoted(trimmed(use.brightnessPercent));
        if (!scan.found)
            notices.push_back(name + " non è un numero: si usa 100 %.");
        else if (!(scan.value <= 100))
            notices.push_back(name + " è più di 100 %: si usa 100 %.");
        else if (!(scan.value >= 1))
            notices.push_back(name + " è meno di 1 %: si usa 1 %; per spegnerlo in questa fase, toglierlo dalla fase.");
    }
}

namespace {

// What a lit group draws in a phase, as shares of its full current: at its
// peak, which the supply is sized for, and on average, which a battery
// lasts by. A flickering effect swings around its duty; an event is on
// for its part of the phase.
struct Draw {
    double peak;
    double average;
};
Draw drawOf(const Group& group, double b)
{
    const controller::EffectInfo& effect = controller::effectInfo(group.effect);
    if (effect.random) {
        const controller::EffectRange r = controller::effectRange(group.effect, int(std::lround(b * 255)));
        return {r.high / 255.0, r.average / 255.0};
    }
    if (effect.onOff) {
        const auto share = [](const std::string& text, double blank) {
            const double x = plantext::isBlank(text) ? blank : readPlanNumber(text) / 100;
            return std::isfinite(x) ? std::clamp(x, 0.0, 1.0) : blank;
        };
        const double from = share(group.eventFromPercent, 0), to = share(group.eventToPercent, 1);
        return {b, b * std::max(0.0, to - from)};
    }
    return {b, b};
}

// What the board itself takes from the supply in each phase, when it is fed
// from it: the chip, the relays' coils, the groups on its pins.
std::vector<double> boardDraw(const Plan& plan, const PlanResult& result, double supply)
{
    if (!controller::boardFeedInfo(plan.boardFeed).fromSupply || supply <= 0)
        return {};
    const controller::Program program =
        controller::buildProgram(controller::controllerInput(plan, result), ",");
    std::vector<double> amps;
    for (const controller::PhaseBudget& phase : program.phases)
        amps.push_back(plan.boardFeed == controller::BoardFeed::StepDown
                           ? phase.boardAmps * controller::boardVolts / (supply * controller::stepDownEfficiency)
                           : phase.boardAmps);
    return amps;
}

}  // namespace

double averageDrawIn(const Group& group, std::size_t phase)
{
    const double b = brightnessIn(group, phase);
    return b > 0 ? drawOf(group, b).average : 0;
}

void fillCycle(const Plan& plan, double supply, PlanResult& result, std::string_view sep)
{
    CycleResult& cycle = result.cycle;
    const auto& groups = result.groups;
    const std::size_t rails = plan.rails.size();
    // Which rail a group that counts is on: rails for the supply. A group
    // on a rail that is not there counts nowhere (computePlan refused it).
    std::vector<std::size_t> on(groups.size(), rails);
    for (std::size_t i = 0; i < groups.size(); ++i)
        if (const auto& r = plan.groups[i].rail; r && *r < rails)
            on[i] = *r;
    // What the supply gives, directly and through the rails, for what each
    // rail gives its groups.
    const auto fromSupply = [&](double direct, const std::vector<double>& out) {
        for (std::size_t r = 0; r < rails; ++r)
            direct += railInput(plan.rails[r], result.rails[r], supply, out[r]);
        return direct;
    };
    std::vector<double> railOutWorst(rails, 0);
    if (plan.phases.empty())
        for (std::size_t i = 0; i < groups.size(); ++i)
            if (groups[i].possible() && on[i] < rails)
                railOutWorst[on[i]] += groups[i].current;

    fillShares(plan, cycle, sep);
    const std::vector<double> board = boardDraw(plan, result, supply);
    const controller::Program times = controller::cycleTimes(controller::cycleInput(plan), sep);
    if (times.cycleAsTyped)
        cycle.lengthText = controller::durationText(times.cycleMs, sep);
    double weighted = 0;
    std::vector<double> averages;
    std::vector<double> out(rails), outAverage(rails);
    for (std::size_t p = 0; p < plan.phases.size(); ++p) {
        PhaseLoad load;
        load.name = phaseName(plan.phases[p], p);
        load.share = shareOf(plan.phases[p]) / 100;
        if (times.cycleAsTyped && p < times.phases.size())
            load.lengthText = controller::durationText(times.phases[p].lengthMs, sep);
        double direct = 0, directAverage = 0;
        std::fill(out.begin(), out.end(), 0.0);
        std::fill(outAverage.begin(), outAverage.end(), 0.0);
        for (std::size_t i = 0; i < groups.size(); ++i) {
            if (!groups[i].possible())
                continue;
            const double b = brightnessIn(plan.groups[i], p);
            if (b <= 0)
                continue;
            load.groupsOn.push_back(static_cast<int>(i));
            const Draw draw = drawOf(plan.groups[i], b);
            (on[i] < rails ? out[on[i]] : direct) += draw.peak * groups[i].current;
            (on[i] < rails ? outAverage[on[i]] : directAverage) += draw.average * groups[i].current;
            load.groupsText += (load.groupsText.empty() ? "" : ", ") + groupName(plan.groups[i], i);
        }
        if (load.groupsText.empty())
            load.groupsText = "nessun gruppo";
        const double own = p < board.size() ? board[p] : 0;
        for (std::size_t r = 0; r < rails; ++r)
            railOutWorst[r] = std::max(railOutWorst[r], out[r]);
        load.current = fromSupply(direct + own, out);
        load.power = supply * load.current;
        load.currentText = current(load.current, sep);
        load.powerText = watts(load.power, sep);
        const double average = fromSupply(directAverage + own, outAverage);
        averages.push_back(average);
        weighted += (cycle.sharesTotal > 0 ? load.share : 1) * average;
        if (cycle.worst < 0 || load.current > cycle.phases[static_cast<std::size_t>(cycle.worst)].current)
            cycle.worst = static_cast<int>(p);
        cycle.phases.push_back(std::move(load));
    }

    if (cycle.phases.empty()) {
        cycle.averageCurrent = result.totals.current + (board.empty() ? 0 : board.front());
    } else {
        const bool even = std::all_of(averages.begin(), averages.end(), [&](double a) { return a == averages.front(); });
        // Equal phases give their own current, not one rounded by the weighting.
        const double weights = cycle.sharesTotal > 0 ? cycle.sharesTotal / 100 : double(cycle.phases.size());
        cycle.averageCurrent = even ? averages.front() : weighted / weights;
    }
    cycle.averagePower = supply * cycle.averageCurrent;
    cycle.averageText = current(cycle.averageCurrent, sep);
    if (!cycle.phases.empty())
        cycle.worstText = worstText(plan, cycle);

    for (std::size_t r = 0; r < rails; ++r)
        fillRail(plan, r, supply, railOutWorst[r], result, sep);
    fillController(plan, result, sep);
}

}  // namespace plancycle
