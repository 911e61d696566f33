// The .presepio reader, fed whole files. The file must open exactly when
// the second reader in fuzz/plan_reference.h opens it, and hold the same
// plan; an accepted plan must come back unchanged through a save and a
// second open; and everything computed from it must be what the reference's
// rules give (wiring, resistors, currents, classes, totals, the verdict and
// the shopping list), finite and whole UTF-8, whatever the file's texts hold.
// The reference knows the LEDs with their resistors, on the supply or on a
// second rail; ready-made parts, the phases and the controller's rows are
// held to invariants.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <string>
#include <tuple>

#include "core/controller/board.h"
#include "core/planner/plan.h"
#include "core/planner/plan_file.h"
#include "core/planner/plan_list.h"
#include "core/planner/plan_result.h"
#include "core/shared/figures.h"
#include "core/planner/wiring.h"
#include "fuzz/invariants.h"
#include "fuzz/plan_reference.h"

namespace {

// Values nested deeper than this refuse a file (the document is the first
// level), as the README says.
constexpr std::size_t deepestFile = 16;

// No infinity, no NaN, and no integer that overflowed on its way to a text.
bool showsNoNonNumber(const std::string& s)
{
    return s.find("Inf") == std::string::npos && s.find("NaN") == std::string::npos &&
           s.find("9223372036854775") == std::string::npos && s.find("2147483648") == std::string::npos;
}

void checkText(const std::string& s)
{
    FUZZ_CHECK(validUtf8(s));
    FUZZ_CHECK(showsNoNonNumber(s));
}

// A notice may quote what was typed («NaN»): only its own words are checked.
void checkNotice(const std::string& s)
{
    std::string own;
    for (std::size_t i = 0; i < s.size();) {
        const auto open = s.find("«", i);
        own += s.substr(i, open == std::string::npos ? std::string::npos : open - i);
        if (open == std::string::npos)
            break;
        const auto close = s.find("»", open);
        i = close == std::string::npos ? s.size() : close + std::string("»").size();
    }
    FUZZ_CHECK(validUtf8(s));
    FUZZ_CHECK(showsNoNonNumber(own));
}

// What the reference expects of one group, walked beside the core's answer.
// Where the rules meet an edge and both answers are right, the core's is
// taken and the walk goes on with it; `atAnEdge_` then says that a verdict of
// "impossible" on one side of an edge is not a fault.
class GroupCheck {
public:
    // high: the supply's high end, where a string the core raised is checked.
    // sizedForHigh: the supply sits at its high end whenever the load is
    // light (an unregulated adapter, a transformer), and the group is fed by it.
    GroupCheck(const Group& group, const GroupResult& g, double supply, double high, bool sizedForHigh,
               std::string_view sep)
        : group_(group), g_(g), s_(supply), high_(high), sizedForHigh_(sizedForHigh), sep_(sep)
    {
    }

    double current = 0;   // amperes, as the reference computes them
    double ledPower = 0;
    int strings = 0;
    int leds = 0;
    bool possible = false;

    void run()
    {
        possible = walk();
        if (!possible) {
            FUZZ_CHECK(!g_.possible() || atAnEdge_);
            if (!g_.possible())
                FUZZ_CHECK(g_.kinds.empty() && g_.current == 0 && g_.ledPower == 0 && g_.perString == 0);
            return;
        }
        if (!g_.possible()) {
            FUZZ_CHECK(atAnEdge_);
            possible = false;
            current = ledPower = 0;
            strings = leds = 0;
            return;
        }
        FUZZ_CHECK(g_.reason.empty());
        FUZZ_CHECK(g_.choiceText == choices_);
        FUZZ_CHECK(planref::near(g_.current, current, 1e-9));
        FUZZ_CHECK(planref::near(g_.ledPower, ledPower, 1e-9));
        checkText(g_.currentText);
        FUZZ_CHECK(planref::showsCurrent(g_.currentText, current, sep_));
        checkNotices();
        checkWiring();
    }

private:
    bool said(std::string_view start, std::string_view part) const
    {
        return std::any_of(g_.notices.begin(), g_.notices.end(), [&](const std::string& n) {
            return n.starts_with(start) && n.find(part) != std::string::npos;
        });
    }

    // Which conditions say which sentence: a current hardly meant (under
    // 1 mA, over the 30 mA of an indicator LED, over 1000 mA: amperes in the
    // box), a typed forward voltage outside its colour's usual range, little
    // headroom, a resistor that dissipates 3,5 W or more. Each is said when
    // its condition holds and never when it does not, away from its edge.
    void checkNotices() const
    {
        const auto beyond = [](double x, double edge) { return x > edge * (1 + planref::band); };
        const auto below = [](double x, double edge) { return x < edge * (1 - planref::band); };
        const bool currentSaid = said("Corrente LED: ", " mA sono ") && !said("Corrente LED: «", " mA sono ");
        if (below(ma_, lowestPlausibleMa))
            FUZZ_CHECK(said("Corrente LED: ", "meno di 1 mA") || said("Corrente LED: ", "sembra un valore in ampere"));
        if (beyond(ma_, lowestPlausibleMa) && below(ma_, planref::ledMaximumMa))
            FUZZ_CHECK(!currentSaid);
        if (beyond(ma_, planref::ledMaximumMa) && below(ma_, 1000))
            FUZZ_CHECK(said("Corrente LED: ", "sono più dei 30 mA che regge un LED di segnalazione"));
        if (beyond(ma_, 1000))
            FUZZ_CHECK(said("Corrente LED: ", "sono troppi per un LED; la corrente va in milliampere"));

        const bool typedVf = !planref::blank(group_.forwardVoltage);
        if (const auto* range = planref::vfRange(group_.colour); range && typedVf) {
            if (below(vf_, range->low) || beyond(vf_, range->high))
                FUZZ_CHECK(said("Tensione LED: ", "è lontano dai valori di un LED"));
            if (beyond(vf_, range->low) && below(vf_, range->high))
                FUZZ_CHECK(!said("Tensione LED: ", "è lontano dai valori"));
        }

        const bool little = std::any_of(g_.kinds.begin(), g_.kinds.end(), [](const StringResult& k) { return k.lowHeadroom; });
        FUZZ_CHECK(said("Margine scarso: i LED di una stringa", "") == little);

        double hottest = 0;
        for (const StringResult& k : g_.kinds)
            hottest = std::max(hottest, k.power);
        if (beyond(hottest, hotResistorWatts))
            FUZZ_CHECK(said("Resistenza: dissipa ", "e scalda troppo"));
        if (below(hottest, hotResistorWatts))
            FUZZ_CHECK(!said("Resistenza: dissipa ", ""));
    }

    // The drawing and its words, from the strings checked: every string up
    // to wiringMostStrings, else the first ones, a row for the rest alike
    // and the shorter last one; a string of more than wiringMostLeds LEDs as
    // its first half, an ellipsis and its last; each kind of string said once.
    void checkWiring() const
    {
        const Wiring w = groupWiring(group_, g_, sep_);
        checkText(w.description);
        FUZZ_CHECK(w.drawn());
        const StringResult& full = g_.kinds.front();
        const bool shorter = g_.kinds.size() > 1;
        std::vector<std::pair<int, const StringResult*>> drawn;  // number, kind
        int leftOut = 0;
        if (g_.strings <= wiringMostStrings) {
            int number = 1;
            for (const StringResult& k : g_.kinds)
                for (int i = 0; i < k.count; ++i)
                    drawn.push_back({number++, &k});
        } else {
            const int first = shorter ? 2 : 3;
            for (int i = 1; i <= first; ++i)
                drawn.push_back({i, &full});
            leftOut = full.count - first;
            if (shorter)
                drawn.push_back({g_.strings, &g_.kinds.back()});
        }
        FUZZ_CHECK(w.rows.size() == drawn.size() + (leftOut > 0 ? 1 : 0));
        std::size_t at = 0;
        for (std::size_t i = 0; i < w.rows.size() && at <= drawn.size(); ++i) {
            const WiringRow& row = w.rows[i];
            if (row.leftOut()) {
                FUZZ_CHECK(leftOut > 0 && i == (shorter ? 2u : 3u));
                FUZZ_CHECK(row.label == (leftOut == 1 ? std::string("\u2026 e un'altra stringa uguale")
                                                      : "\u2026 e altre " + std::to_string(leftOut) + " stringhe uguali"));
                continue;
            }
            FUZZ_CHECK(at < drawn.size());
            if (at >= drawn.size())
                return;
            const auto [number, kind] = drawn[at++];
            FUZZ_CHECK(row.number == number && row.leds == kind->leds);
            FUZZ_CHECK(row.label == "Stringa " + std::to_string(number) + ": " + kind->chosenText + ", " +
                                        std::to_string(kind->leds) + " LED");
            FUZZ_CHECK(row.resistorText == kind->chosenText);
            if (kind->leds > wiringMostLeds)
                FUZZ_CHECK(row.ledsFirst == wiringMostLeds / 2 && row.ledsLast == 1);
            else
                FUZZ_CHECK(row.ledsFirst == kind->leds && row.ledsLast == 0);
        }
        FUZZ_CHECK(w.description.find(" " + std::to_string(leds) + " LED ") != std::string::npos);
        FUZZ_CHECK(w.description.find(strings == 1 ? std::string(": 1 stringa.")
                                                   : ": " + std::to_string(strings) + " stringhe in parallelo.") !=
                   std::string::npos);
        int number = 1;
        for (const StringResult& k : g_.kinds) {
            const std::string which =
                k.count == 1   ? "Stringa " + std::to_string(number) + ": "
                : k.count == 2 ? "Stringhe " + std::to_string(number) + " e " + std::to_string(number + 1) +
                                     ", uguali: ciascuna con "
                               : "Stringhe da " + std::to_string(number) + " a " + std::to_string(number + k.count - 1) +
                                     ", uguali: ciascuna con ";
            const std::string series = k.leds == 1 ? "1 LED" : std::to_string(k.leds) + " LED in serie";
            FUZZ_CHECK(w.description.find(which + "resistenza da " + k.chosenText + " (") != std::string::npos);
            FUZZ_CHECK(w.description.find("), poi " + series + ", anodo verso +.") != std::string::npos);
            number += k.count;
        }
    }

    template <class T>
    T decide(const planref::Sides<T>& sides, const T& core)
    {
        if (sides.low == sides.high)
            return sides.low;
        atAnEdge_ = true;
        return g_.possible() && sides.allows(core) ? core : sides.low;
    }

    // False when the rules say the group cannot be lit.
    bool walk()
    {
        if (!(s_ > 0))
            return false;
        const auto& colour = planref::colour(group_.colour);
        const std::string vfText = planref::blank(group_.forwardVoltage) ? colour.typicalVf : group_.forwardVoltage;
        if (planref::blank(vfText))
            return false;
        vf_ = planref::number(vfText);
        if (!(vf_ > 0) || vf_ > planref::highestVolts)
            return false;
        ma_ = planref::number(group_.currentMa);
        if (!(ma_ > 0) || ma_ > planref::highestMa)
            return false;
        const double count = std::floor(planref::number(group_.count));
        if (!(count >= 1) || count > maxLedsPerGroup)
            return false;
        if (vf_ >= s_)
            return false;
        leds = static_cast<int>(count);

        const bool typed = !planref::blank(group_.perString);
        int per = 0;
        if (typed) {
            const double t = std::floor(planref::number(group_.perString));
            if (!(t >= 1))
                return false;
            per = static_cast<int>(std::min(t, count));
        } else {
            per = decide(planref::proposal(s_, vf_, leds), g_.perString);
            if (sizedForHigh_) {
                // Along the LEDs' curve a string takes less at the high end
                // than at a fixed forward voltage: the core may keep more.
                const int most = per;
                per = withinTheHighEnd(per);
                if (g_.possible() && g_.perString > per && g_.perString <= most)
                    per = g_.perString;
            }
        }
        strings = (leds + per - 1) / per;
        const int full = leds / per;
        const int rest = leds % per;

        if (g_.possible()) {
            FUZZ_CHECK(g_.forwardVolts == vf_);
            FUZZ_CHECK(g_.leds == leds && g_.perString == per && g_.strings == strings && g_.proposed == !typed);
            FUZZ_CHECK(g_.kinds.size() == (rest ? 2u : 1u));
            std::string wiring = std::to_string(strings) + (strings == 1 ? " stringa" : " stringhe");
            if (rest)
                wiring += ": " + std::to_string(full) + " da " + std::to_string(per) + " LED e 1 da " +
                          std::to_string(rest) + " LED";
            else
                wiring += " da " + std::to_string(per) + " LED";
            FUZZ_CHECK(g_.wiringText == wiring);
        }
        if (!kind(0, per, full))
            return false;
        return !rest || kind(1, rest, 1);
    }

    // On a supply that sits at its high end the proposal goes down to the
    // first n whose string, with the resistor found at the nominal, stays
    // within the LED's maximum (or its own current) there.
    int withinTheHighEnd(int per)
    {
        const double ceiling = std::max(planref::ledMaximumMa, ma_) / 1000;
        for (; per > 1; --per) {
            const double drop = s_ - per * vf_;
            if (!(drop > 0))
                return per;
            const double R = drop / (ma_ / 1000);
            const auto matched = planref::matchedValue(R);
            const auto low = planref::lowHeadroom(s_, per * vf_);
            const auto up = planref::nextUp(R);
            const double a = matched.low && !low.low ? matched.low : up.low;
            const double b = matched.high && !low.high ? matched.high : up.high;
            if (!a || !b)
                return per;
            const double highest = (high_ - per * vf_) / std::min(a, b);
            const double lowest = (high_ - per * vf_) / std::max(a, b);
            if (highest <= ceiling * (1 - planref::band))
                return per;
            if (lowest <= ceiling * (1 + planref::band)) {
                // Either side of an edge: the core's count is right if it is this one or one less.
                atAnEdge_ = true;
                return g_.possible() && (g_.perString == per || g_.perString == per - 1) ? g_.perString : per;
            }
        }
        return per;
    }

    // One kind of string: n LEDs, `count` such strings.
    bool kind(std::size_t index, int n, int count)
    {
        static const StringResult none;
        const bool core = g_.possible() && index < g_.kinds.size();
        const StringResult& k = core ? g_.kinds[index] : none;
        const double drop = s_ - n * vf_;
        if (std::fabs(drop) <= planref::band * s_)
            atAnEdge_ = true;
        if (!(drop > 0))
            return false;
        const double R = drop / (ma_ / 1000);
        const double matched = decide(planref::matchedValue(R), k.series.matched ? k.series.standardValue : 0.0);
        const bool low = decide(planref::lowHeadroom(s_, n * vf_), k.lowHeadroom);
        double safe = 0;
        if (!matched || low) {
            safe = decide(planref::nextUp(R), k.safeValue.value_or(0.0));
            if (!safe)
                return false;
        }
        double chosen = matched && !low ? matched : safe;
        if (core && k.raisedForHigh) {
            // At the supply's high end the value found would drive the string
            // past the LED's maximum (or its own current, when higher): the
            // smallest E12 value that keeps it at its own current there.
            const double ceiling = std::max(planref::ledMaximumMa, ma_) / 1000;
            // (A transformer's high end is its nominal: a match up to 10 % below
            // the exact value is enough to pass the maximum there.)
            FUZZ_CHECK(high_ >= s_ && (high_ - n * vf_) / chosen > ceiling * (1 - planref::band));
            double raised = decide(planref::nextUp((high_ - n * vf_) / (ma_ / 1000)), k.chosen);
            if (!raised) {
                atAnEdge_ = true;
                raised = k.chosen;
            }
            FUZZ_CHECK(raised > chosen);
            chosen = raised;
        }
        const double amps = drop / chosen;
        const double power = amps * amps * chosen;
        // A resistor that warms past half its class at the high end gets the class of that power.
        const bool hot = core && k.hot;
        if (hot)
            FUZZ_CHECK(std::isfinite(k.powerHigh) && k.powerHigh >= power * (1 - planref::band));
        const std::string rating = decide(planref::powerClass(hot ? k.powerHigh : power), k.chosenRating);
        current += count * amps;
        ledPower += count * n * vf_ * amps;
        if (!core)
            return true;

        FUZZ_CHECK(k.leds == n && k.count == count);
        FUZZ_CHECK(planref::near(k.series.resistance, R, 1e-9));
        FUZZ_CHECK(k.series.matched == (matched > 0) && k.series.standardValue == matched);
        FUZZ_CHECK(k.lowHeadroom == low);
        FUZZ_CHECK(k.safeValue.has_value() == (safe > 0) && k.safeValue.value_or(0.0) == safe);
        FUZZ_CHECK(k.safeText == (safe > 0 ? planref::resistorText(safe, sep_) : std::string()));
        FUZZ_CHECK(k.chosen == chosen && k.chosenText == planref::resistorText(chosen, sep_));
        FUZZ_CHECK(planref::near(k.current, amps, 1e-9) && planref::near(k.power, power, 1e-9));
        FUZZ_CHECK(k.chosenRating == rating);
        if (k.raisedForHigh) {
            checkText(k.choiceText);
            FUZZ_CHECK(k.choiceText.ends_with(planref::resistorText(chosen, sep_) + ")"));
        } else {
            checkChoice(k, matched, safe);
        }
        choices_ += (choices_.empty() ? "" : " / ") + k.choiceText;
        for (const std::string* t : {&k.chosenText, &k.chosenRating, &k.currentText, &k.powerText, &k.bandsText})
            checkText(*t);
        FUZZ_CHECK(planref::showsCurrent(k.currentText, amps, sep_));
        FUZZ_CHECK(planref::showsWatts(k.powerText, power, sep_));
        return true;
    }

    // "R da usare": the match alone; "120 Ohm (sicuro: 150 Ohm)" when the
    // safe value replaces it; the exact value to three digits in place of
    // a match that is not there; "(già sicuro)" when they are one value.
    void checkChoice(const StringResult& k, double matched, double safe)
    {
        checkText(k.choiceText);
        const std::string chosen = planref::resistorText(k.chosen, sep_);
        if (!safe) {
            FUZZ_CHECK(k.choiceText == chosen);
            return;
        }
        if (matched == safe) {
            FUZZ_CHECK(k.choiceText == chosen + " (già sicuro)");
            return;
        }
        const std::string tail = " (sicuro: " + chosen + ")";
        FUZZ_CHECK(k.choiceText.ends_with(tail));
        const std::string found = k.choiceText.substr(0, k.choiceText.size() - tail.size());
        if (matched)
            FUZZ_CHECK(found == planref::resistorText(matched, sep_));
        else
            FUZZ_CHECK(planref::threeDigits(planref::ohmsShown(found, sep_), k.series.resistance));
    }

    std::string choices_;
    const Group& group_;
    const GroupResult& g_;
    double s_;
    double high_;
    bool sizedForHigh_;
    std::string_view sep_;
    double vf_ = 0;
    double ma_ = 0;
    bool atAnEdge_ = false;
};

// The evening on a battery: finite, in time's order, the light from full
// to out.
void checkEvening(const EveningResult& e)
{
    checkText(e.text);
    checkText(e.note);
    if (!e.present)
        return;
    FUZZ_CHECK(e.points.size() <= eveningPoints);
    double last = 0;
    for (const auto& p : e.points) {
        for (double x : {p.hours, p.volts, p.amps, p.light})
            FUZZ_CHECK(std::isfinite(x) && x >= 0);
        FUZZ_CHECK(p.hours >= last && p.light <= 1 + 1e-9);
        last = p.hours;
    }
    if (e.halfLightHours && e.outHours)
        FUZZ_CHECK(*e.halfLightHours <= *e.outHours * (1 + 1e-9));
}

// A string of n LEDs along their curve (their forward voltage rising by
// `slope` volts a factor e of current and by `ohms` times the current,
// through the group's voltage and current) with its resistor, at v volts:
// the current where the LEDs' voltage and the resistor's drop add up to v,
// found by halving. Without a curve the LEDs keep their voltage.
double stringAmpsByRule(const ForwardCurve& c, int n, double R, double v)
{
    if (!(c.slope > 0))
        return std::max(0.0, (v - n * c.volts + n * c.ohms * c.amps) / (R + n * c.ohms));
    const auto excess = [&](double i) { return n * (c.volts + c.slope * std::log(i / c.amps) + c.ohms * (i - c.amps)) + i * R - v; };
    double lo = 0, hi = v / R;
    if (!(hi > 0))
        return 0;
    for (int k = 0; k < 60; ++k) {
        const double mid = 0.5 * (lo + hi);
        (excess(mid) > 0 ? hi : lo) = mid;
    }
    return 0.5 * (lo + hi);
}

// The evening on a battery, worked out on its own: the battery's cells (its
// label over a cell's volts, rounded) follow their chemistry's discharge
// curve from fresh to empty over the usable share of the label's capacity;
// at each moment every string takes what its LEDs' curve and its resistor
// let through, each group weighted by its brightness over the cycle's
// shares, and the light is that current against the start's. The next slice
// of charge lasts the slice over that current and what the cells lose by
// themselves. Held to it: the range's ends, the hours of half light and of
// the end (out under 5 % or empty), each within 1 % of where the
// reference's light crosses, the whole evenings and the points drawn. Only
// for scenes of LEDs with resistors on the battery itself, whose light can
// only fall as the battery does.
void checkEveningByRule(const Plan& plan, const PlanResult& r)
{
    const EveningResult& e = r.evening;
    if (plan.supply.kind != SupplyKind::Battery || !r.supplyReason.empty())
        return;
    const ChemistryInfo& chem = chemistryInfo(plan.supply.chemistry);
    const double label = planref::number(plan.supply.voltage);
    const int cells = static_cast<int>(std::max(1.0, std::round(label / chem.cellVolts)));
    FUZZ_CHECK(r.range.cells == cells);
    FUZZ_CHECK(planref::near(r.range.high, cells * chem.curve.front().volts, 1e-9));
    FUZZ_CHECK(planref::near(r.range.low, cells * chem.curve.back().volts, 1e-9));
    if (!e.present || !plan.rails.empty())
        return;
    // Effects and a board fed from the battery change what the scene draws
    // beyond its brightness: the rule here does not know them.
    if (controller::boardFeedInfo(plan.boardFeed).fromSupply ||
        std::any_of(plan.groups.begin(), plan.groups.end(),
                    [](const Group& g) { return g.effect != controller::Effect::None; }))
        return;
    std::size_t kinds = 0;
    for (std::size_t i = 0; i < plan.groups.size(); ++i) {
        if (plan.groups[i].rail || (plan.groups[i].kind != GroupKind::LedResistor && r.groups[i].possible()))
            return;
        // A forward voltage of no real LED (1e-20 V) leaves its curve below
        // zero volts at a current the string can reach: no rule to hold to.
        if (r.groups[i].possible() && r.groups[i].forwardVolts < 1)
            return;
        kinds += r.groups[i].kinds.size();
    }
    // Each moment solves every string: a few kinds of string, not hundreds.
    if (kinds > 8)
        return;
    const double capacity = planref::number(plan.supply.capacityMah);
    FUZZ_CHECK(capacity > 0 && capacity <= planref::highestLabel);
    const double charge = capacity * chem.usableShare / 1000;  // ampere-hours
    // What the cells lose by themselves, a share of what they still hold each
    // month of 30.4 days, beside what the scene draws.
    const double leakWhenFull = chem.selfDischargePerMonth / (30.4 * 24) * charge;  // amperes

    // Each group's weight over the cycle.
    double total = 0;
    for (const Phase& phase : plan.phases)
        total += planref::shareOf(phase);
    std::vector<double> weight(plan.groups.size(), 0);
    for (std::size_t i = 0; i < plan.groups.size(); ++i) {
        if (!r.groups[i].possible())
            continue;
        if (plan.phases.empty()) {
            weight[i] = 1;
            continue;
        }
        for (std::size_t p = 0; p < plan.phases.size(); ++p)
            weight[i] += (total > 0 ? planref::shareOf(plan.phases[p]) : 1) * planref::brightnessIn(plan.groups[i], p);
        weight[i] /= total > 0 ? total : double(plan.phases.size());
    }
    const auto voltsAt = [&](double used) {
        const auto& c = chem.curve;
        for (std::size_t k = 1; k < c.size(); ++k)
            if (used <= c[k].used)
                return cells * (c[k - 1].volts +
                                (c[k].volts - c[k - 1].volts) * (used - c[k - 1].used) / (c[k].used - c[k - 1].used));
        return cells * c.back().volts;
    };
    const auto ampsAt = [&](double v) {
        double amps = 0;
        for (std::size_t i = 0; i < plan.groups.size(); ++i)
            for (const StringResult& k : r.groups[i].kinds)
                amps += weight[i] * k.count * stringAmpsByRule(k.curve, k.leds, k.chosen, v);
        return amps;
    };
    const double start = ampsAt(voltsAt(0));
    if (!(start > 0))
        return;
    // Hours and light along the charge, finely. The checks allow 1 % in
    // time and a thousandth of the light: the two walks are not the same.
    constexpr int steps = 1000;
    std::vector<double> hours(steps + 1, 0), light(steps + 1, 1);
    for (int k = 1; k <= steps; ++k) {
        const double u0 = double(k - 1) / steps, u1 = double(k) / steps;
        const double a0 = ampsAt(voltsAt(u0)), a1 = ampsAt(voltsAt(u1));
        light[k] = a1 / start;
        const double d0 = a0 + leakWhenFull * (1 - u0), d1 = a1 + leakWhenFull * (1 - u1);
        hours[k] = hours[k - 1] + (d0 > 0 && d1 > 0 ? charge / steps * 0.5 * (1 / d0 + 1 / d1) : HUGE_VAL);
    }
    if (!(hours[steps] < 1e5))
        return;
    // The reference's light at a time; the light after the end is none.
    const auto lightAt = [&](double t) {
        for (int k = 1; k <= steps; ++k)
            if (t <= hours[k])
                return light[k - 1] + (light[k] - light[k - 1]) * (t - hours[k - 1]) / (hours[k] - hours[k - 1]);
        return 0.0;
    };
    const auto crossing = [&](double t, double level) {
        FUZZ_CHECK(lightAt(t * 0.99) >= level - 1e-3);
        FUZZ_CHECK(t >= hours[steps] * 0.99 || lightAt(t * 1.01) <= level + 1e-3);
    };
    FUZZ_CHECK(e.outHours.has_value());
    if (!e.outHours)
        return;
    FUZZ_CHECK(*e.outHours <= hours[steps] * 1.01);
    if (light[steps] >= 0.05 * (1 + 1e-6))
        FUZZ_CHECK(planref::near(*e.outHours, hours[steps], 0.01));  // empty while still alight
    else
        crossing(*e.outHours, 0.05);
    FUZZ_CHECK(e.halfLightHours.has_value());
    if (!e.halfLightHours)
        return;
    if (light[steps] >= 0.5 * (1 + 1e-6))
        FUZZ_CHECK(planref::near(*e.halfLightHours, *e.outHours, 1e-9));  // never halved: its end
    else if (*e.halfLightHours < *e.outHours * 0.99)
        crossing(*e.halfLightHours, 0.5);
    // Whole evenings of the hours chosen before half light.
    if (e.evenings) {
        const double perEvening = *e.halfLightHours / planref::number(plan.eveningHours);
        FUZZ_CHECK(*e.evenings == std::floor(*e.evenings) && *e.evenings <= perEvening * (1 + 1e-9) &&
                   *e.evenings > perEvening - 1 - 1e-9);
    }
    // Every point drawn lies on the reference's light, in time's order.
    for (const EveningPoint& p : e.points) {
        FUZZ_CHECK(p.light <= lightAt(p.hours * 0.99) + 1e-3);
        FUZZ_CHECK(p.hours >= hours[steps] * 0.99 || p.light >= lightAt(p.hours * 1.01) - 1e-3);
    }
}

void checkVerdict(const Plan& plan, const PlanResult& r, double supply, double amps)
{
    const SupplyVerdict& v = r.verdict;
    checkText(v.text);
    checkText(v.note);
    checkText(v.warning);
    checkEvening(r.evening);
    checkEveningByRule(plan, r);
    if (!(supply > 0)) {
        FUZZ_CHECK(!v.ok);
        return;
    }
    if (amps <= 0)
        return;
    // The other kinds' verdicts follow their voltage ranges and discharge
    // curves, which are the supply core's and held to its tests.
    if (plan.supply.kind != SupplyKind::Adapter && plan.supply.kind != SupplyKind::Battery)
        return;
    // Once the evening is followed along the discharge curve, its half-light
    // hour is the estimate.
    if (plan.supply.kind == SupplyKind::Battery) {
        // Without an evening (no capacity, or a scene dark on a fresh
        // battery) there is no estimate at all.
        FUZZ_CHECK(v.hours == r.evening.halfLightHours && v.evenings == r.evening.evenings);
        FUZZ_CHECK(r.evening.present || (!v.hours && !v.evenings));
        return;
    }
    if (plan.supply.kind == SupplyKind::Adapter) {
        const double typed = planref::number(plan.supply.ratingMa);
        const bool known = !planref::blank(plan.supply.ratingMa) && typed > 0 && typed <= planref::highestLabel;
        FUZZ_CHECK(v.ratingAmps.has_value() == known);
        if (known)
            FUZZ_CHECK(*v.ratingAmps == typed / 1000);
        const double need = amps * 1000 / planref::adapterShare;
        if (v.ok && !v.neededRatingMa) {
            // Enough, as the rating's text says: within it, or at its edge.
            FUZZ_CHECK(known && need <= typed * (1 + planref::band));
            return;
        }
        FUZZ_CHECK(!known || need > typed * (1 - planref::band));
        // The first common rating that takes the load, on either side of its edge.
        auto first = [&](double factor) {
            for (double r : planref::adapterRatings)
                if (r >= need * factor)
                    return r;
            return 0.0;
        };
        const double lower = first(1 - planref::band), upper = first(1 + planref::band);
        if (!v.neededRatingMa) {
            // Too much for any common adapter.
            FUZZ_CHECK(!upper && !v.ok);
            return;
        }
        FUZZ_CHECK(*v.neededRatingMa == lower || *v.neededRatingMa == upper);
        // A load that needs exactly a common rating (800 mA: 1 A), as far as
        // doubles tell, is given that rating and not the next.
        for (double r : planref::adapterRatings)
            if (std::fabs(need - r) <= r * 1e-13)
                FUZZ_CHECK(*v.neededRatingMa == r);
        FUZZ_CHECK(v.ok == !known);
    }
}

// The list from the results (checked above): each value and class with the
// sum of its strings, each colour and forward voltage with its LEDs. Parts
// and the rail's regulator have rows of their own, after the LEDs.
void checkList(const Plan& plan, const PlanResult& r, std::string_view sep)
{
    const ShoppingList list = shoppingList(plan, r, std::string(sep));
    checkText(list.text);
    std::map<std::pair<double, std::string>, int> resistors;
    std::map<std::pair<std::string, std::string>, int> ledRows;
    int resistorCount = 0, ledCount = 0, partGroups = 0;
    // Pre-wired LEDs share a row only when their voltage and current agree:
    // at least as many rows as there are such pairs.
    std::set<std::pair<double, double>> preWired;
    for (std::size_t i = 0; i < r.groups.size(); ++i) {
        const GroupResult& g = r.groups[i];
        if (!g.possible())
            continue;
        if (plan.groups[i].kind != GroupKind::LedResistor) {
            ++partGroups;
            if (const auto& s = g.pieceResistor) {
                resistors[{s->chosen, s->chosenRating}] += g.pieces;
                resistorCount += g.pieces;
            }
            if (plan.groups[i].kind == GroupKind::PreWired)
                preWired.insert({planref::number(plan.groups[i].ratedVoltage), planref::number(plan.groups[i].currentMa)});
            continue;
        }
        for (const auto& s : g.kinds) {
            resistors[{s.chosen, s.chosenRating}] += s.count;
            resistorCount += s.count;
        }
        ledRows[{"LED " + std::string(planref::colour(plan.groups[i].colour).name),
                 figures::volts(g.forwardVolts, sep)}] += g.leds;
        ledCount += g.leds;
    }
    std::map<std::pair<double, std::string>, int> listedResistors;
    std::map<std::pair<std::string, std::string>, int> listedLeds;
    double lastOhms = 0;
    int supplies = 0, totals = 0, parts = 0, fuseRows = 0, fuses = 0, wireRows = 0, conductor = 0;
    std::size_t preWiredRows = 0;
    for (const auto& row : list.rows) {
        checkText(row.item);
        checkText(row.detail);
        switch (row.kind) {
        case ShoppingKind::Resistor: {
            // "Resistenza 4,7 kOhm": which value is found from the text.
            FUZZ_CHECK(listedLeds.empty() && parts == 0 && fuseRows == 0 && wireRows == 0);
            double ohms = 0;
            for (const auto& [key, n] : resistors)
                if ("Resistenza " + planref::resistorText(key.first, sep) == row.item)
                    ohms = key.first;
            FUZZ_CHECK(ohms > 0 && ohms >= lastOhms);
            lastOhms = ohms;
            FUZZ_CHECK(listedResistors.emplace(std::pair{ohms, row.detail}, row.quantity).second);
            break;
        }
        case ShoppingKind::Led:
            FUZZ_CHECK(parts == 0 && fuseRows == 0 && wireRows == 0);
            FUZZ_CHECK(listedLeds.emplace(std::pair{row.item, row.detail}, row.quantity).second);
            break;
        case ShoppingKind::Part:
            // Alike parts share a row; the rail's regulator, its
            // capacitors, the bridge and its capacitor are more.
            FUZZ_CHECK(supplies == 0 && fuseRows == 0 && wireRows == 0 && row.quantity >= 1 && !row.item.empty());
            ++parts;
            preWiredRows += row.item.starts_with("LED già con resistenza");
            break;
        case ShoppingKind::Fuse:
            // The branches' and the main one, by value; then the wires.
            FUZZ_CHECK(supplies == 0 && wireRows == 0 && row.quantity >= 1 && row.item.starts_with("Fusibile "));
            ++fuseRows;
            fuses += row.quantity;
            break;
        case ShoppingKind::Wire:
            FUZZ_CHECK(supplies == 0 && row.quantity >= 1 && row.item.starts_with("Filo "));
            ++wireRows;
            conductor += row.quantity;
            break;
        case ShoppingKind::Supply:
            FUZZ_CHECK(row.quantity == 1);
            ++supplies;
            break;
        case ShoppingKind::Total: {
            ++totals;
            const std::string counted = std::to_string(resistorCount) +
                                        (resistorCount == 1 ? " resistenza e " : " resistenze e ") +
                                        std::to_string(ledCount) + " LED";
            FUZZ_CHECK(row.detail.starts_with(counted));
            break;
        }
        }
    }
    FUZZ_CHECK(listedResistors == resistors && listedLeds == ledRows);
    FUZZ_CHECK(preWiredRows >= preWired.size());
    // The rail's regulator comes with its two capacitors, a transformer's
    // bridge with its capacitor.
    int railRows = 0;
    for (std::size_t i = 0; i < plan.rails.size(); ++i)
        railRows += plan.rails[i].kind != RailKind::None && r.rails[i].reason.empty() && !r.rails[i].item.empty();
    const bool bridgeRows = plan.supply.kind == SupplyKind::Transformer && plan.supply.bridge &&
                            r.supplyReason.empty() && r.range.nominal > 0;
    // A group on an output brings the controller: its board, a row per kind
    // of driver module, a step-down module for the board and the jumpers.
    bool outputs = false;
    for (std::size_t i = 0; i < plan.groups.size() && i < r.groups.size(); ++i)
        outputs = outputs || (r.groups[i].possible() &&
                              plan.groups[i].output.find_first_not_of(" \t") != std::string::npos);
    const std::size_t controllerRows = outputs ? 3 + controller::drivers().size() : 0;
    FUZZ_CHECK(parts <= partGroups + 3 * railRows + (bridgeRows ? 2 : 0) + static_cast<int>(controllerRows));
    FUZZ_CHECK((parts > 0) == (partGroups > 0 || railRows > 0 || bridgeRows || outputs));
    FUZZ_CHECK(supplies == 1 && totals == 1 && list.rows.back().kind == ShoppingKind::Total);
    // Every fuse proposed, and both conductors of every wire rounded up to
    // whole metres, a row a section.
    int fusesProposed = r.mainFuse.amps ? 1 : 0, wired = 0;
    double metres = 0;
    for (const auto& g : r.groups) {
        if (!g.possible())
            continue;
        fusesProposed += g.fuse.amps ? 1 : 0;
        if (g.wire.present) {
            ++wired;
            metres += 2 * g.wire.lengthM;
        }
    }
    FUZZ_CHECK(fuses == fusesProposed);
    FUZZ_CHECK(wireRows <= wired && (wireRows > 0) == (wired > 0));
    FUZZ_CHECK(conductor >= metres * (1 - 1e-9) && conductor < metres + wireRows + 1e-6);
}

// The phases, the rail and the controller's rows: finite, plain, and the
// worst phase at least every other and the average. Each phase's figures by
// the rules: every group that can be lit, at its brightness there, from the
// supply or through the rail; its power at the supply's voltage; and the
// average weighted by the shares as typed (each phase alike when they add
// up to nothing), everything lit at once without phases.
void checkCycle(const Plan& plan, const PlanResult& r, double supply, const std::vector<bool>& made,
                std::string_view sep)
{
    const CycleResult& c = r.cycle;
    double total = 0;
    for (const Phase& phase : plan.phases)
        total += planref::shareOf(phase);
    FUZZ_CHECK(planref::near(c.sharesTotal, total, 1e-12));
    // Effects swing around the brightness and a board fed from the supply
    // adds its own current: those phases draw at least what the brightness
    // says (less a duty's rounding), and the checks by brightness alone hold
    // for the other plans.
    const bool budgeted = controller::boardFeedInfo(plan.boardFeed).fromSupply ||
                          std::any_of(plan.groups.begin(), plan.groups.end(),
                                      [](const Group& g) { return g.effect != controller::Effect::None; });
    double weighted = 0;
    for (std::size_t p = 0; p < c.phases.size() && p < plan.phases.size(); ++p) {
        double direct = 0;
        std::vector<double> out(plan.rails.size(), 0.0);
        std::vector<int> on;
        for (std::size_t i = 0; i < plan.groups.size(); ++i) {
            const double b = r.groups[i].possible() ? planref::brightnessIn(plan.groups[i], p) : 0;
            if (b <= 0)
                continue;
            on.push_back(static_cast<int>(i));
            (plan.groups[i].rail ? out[*plan.groups[i].rail] : direct) += b * r.groups[i].current;
        }
        const double expected = planref::fromSupply(plan, made, supply, direct, out);
        const PhaseLoad& load = c.phases[p];
        FUZZ_CHECK(load.groupsOn == on);
        if (budgeted) {
            FUZZ_CHECK(load.current >= expected * (1 - 1.0 / 255) - 1e-9);
        } else {
            FUZZ_CHECK(planref::near(load.current, expected, 1e-9));
            FUZZ_CHECK(planref::near(load.power, supply * expected, 1e-9));
        }
        FUZZ_CHECK(planref::near(load.share, planref::shareOf(plan.phases[p]) / 100, 1e-12));
        FUZZ_CHECK(planref::showsCurrent(load.currentText, load.current, sep));
        weighted += (total > 0 ? planref::shareOf(plan.phases[p]) : 1) * expected;
    }
    if (plan.phases.empty() && !budgeted)
        FUZZ_CHECK(c.averageCurrent == r.totals.current);
    else if (!budgeted)
        FUZZ_CHECK(planref::near(c.averageCurrent, weighted / (total > 0 ? total : double(plan.phases.size())), 1e-9));
    FUZZ_CHECK(planref::near(c.averagePower, supply * c.averageCurrent, 1e-9));
    FUZZ_CHECK(c.phases.size() == plan.phases.size());
    FUZZ_CHECK((c.worst < 0) == c.phases.empty());
    for (const auto& p : c.phases) {
        FUZZ_CHECK(std::isfinite(p.current) && p.current >= 0 && std::isfinite(p.power));
        FUZZ_CHECK(p.current <= c.phases[static_cast<std::size_t>(c.worst)].current);
        // Nothing is brighter than fully lit: no phase draws more than everything at once.
        FUZZ_CHECK(budgeted || p.current <= r.totals.current * (1 + 1e-9) + 1e-12);
        for (int g : p.groupsOn)
            FUZZ_CHECK(g >= 0 && static_cast<std::size_t>(g) < r.groups.size() &&
                       r.groups[static_cast<std::size_t>(g)].possible());
        for (const std::string* t : {&p.name, &p.currentText, &p.powerText, &p.groupsText})
            FUZZ_CHECK(validUtf8(*t));
        checkText(p.currentText);
    }
    FUZZ_CHECK(std::isfinite(c.averageCurrent) && c.averageCurrent >= 0);
    if (c.worst >= 0)
        FUZZ_CHECK(c.averageCurrent <= c.phases[static_cast<std::size_t>(c.worst)].current * (1 + 1e-9) + 1e-15);
    FUZZ_CHECK(std::isfinite(c.sharesTotal) && c.sharesTotal >= 0);
    FUZZ_CHECK(validUtf8(c.worstText) && validUtf8(c.sharesNotice));

    FUZZ_CHECK(r.rails.size() == plan.rails.size());
    for (std::size_t i = 0; i < r.rails.size(); ++i) {
        const RailResult& rail = r.rails[i];
        for (double x : {rail.volts, rail.outputCurrent, rail.inputCurrent, rail.heatWatts})
            FUZZ_CHECK(std::isfinite(x) && x >= 0);
        FUZZ_CHECK(!rail.needsHeatsink || plan.rails[i].kind == RailKind::Linear);
        for (const std::string* t : {&rail.name, &rail.reason, &rail.text, &rail.item, &rail.heatText})
            FUZZ_CHECK(validUtf8(*t));
        checkText(rail.heatText);
    }

    FUZZ_CHECK(static_cast<int>(r.controller.size()) == r.totals.groups);
    for (const auto& row : r.controller) {
        FUZZ_CHECK(row.group >= 0 && static_cast<std::size_t>(row.group) < r.groups.size());
        const GroupResult& g = r.groups[static_cast<std::size_t>(row.group)];
        FUZZ_CHECK(g.possible() && row.current == g.current);
        FUZZ_CHECK(row.output == plan.groups[static_cast<std::size_t>(row.group)].output);
        checkText(row.currentText);
        FUZZ_CHECK(validUtf8(row.phasesText) && validUtf8(row.limitText));
    }
}

// A ready-made part: what it draws is its own; it has no strings and no
// LEDs of the planner's, and a sensible number of pieces. It works within
// 10 % of its rated voltage; a flickering LED from 2 V up to its highest
// supply and not a volt more: fed below its window it cannot be lit, and
// above it a strip or a load burns while a pre-wired or flickering LED gets
// a resistor per piece, sized for its rating or 3 V at its current. On a
// supply that sits at its high end (`sitsHigh`, at `high` volts) a
// flickering LED past its highest only there gets its resistor too.
void checkPart(const Group& group, const GroupResult& g, double feed, double high, bool sitsHigh)
{
    const double rated = planref::number(group.ratedVoltage);
    const bool ownResistor = group.kind == GroupKind::PreWired || group.kind == GroupKind::Flicker;
    const bool flicker = group.kind == GroupKind::Flicker;
    if (rated > 0 && rated <= planref::highestVolts && feed > 0) {
        const double lowest = flicker ? flickerLowestVolts : rated * (1 - partVoltageTolerance);
        const double highest = flicker ? rated : rated * (1 + partVoltageTolerance);
        if (feed < lowest * (1 - planref::band) || (!ownResistor && feed > highest * (1 + planref::band)))
            FUZZ_CHECK(!g.possible());
        const bool pastAtHighEnd = flicker && sitsHigh && high > highest * (1 + planref::band) &&
                                   feed > flickerForwardVolts * (1 + planref::band);
        const bool withinAtHighEnd = !flicker || !sitsHigh || high < highest * (1 - planref::band) ||
                                     feed < flickerForwardVolts * (1 - planref::band);
        if (g.possible() && (feed > highest * (1 + planref::band) || pastAtHighEnd))
            FUZZ_CHECK(g.pieceResistor.has_value());
        if (g.possible() && feed < highest * (1 - planref::band) && withinAtHighEnd)
            FUZZ_CHECK(!g.pieceResistor);
    }
    if (g.possible() && g.pieceResistor) {
        const double vf = flicker ? 3.0 : rated;
        const StringResult& s = *g.pieceResistor;
        FUZZ_CHECK(ownResistor && s.chosen > 0 && s.count == g.pieces);
        FUZZ_CHECK(planref::near(g.current, g.pieces * (feed - vf) / s.chosen, 1e-9));
        checkText(s.chosenText);
        checkText(s.chosenRating);
    }
    if (!g.possible()) {
        FUZZ_CHECK(g.kinds.empty() && g.current == 0 && g.pieces == 0);
        return;
    }
    checkText(g.currentText);
    checkText(g.wiringText);
    FUZZ_CHECK(std::isfinite(g.current) && g.current > 0);
    FUZZ_CHECK(g.kinds.empty() && g.leds == 0 && g.strings == 0 && g.ledPower == 0);
    FUZZ_CHECK(g.pieces >= 1 && g.pieces <= maxLedsPerGroup);
}

// A group's wire and its branch's fuse, by the rules: both conductors of
// copper, the current that results, the thinnest preset within the margin
// that carries the load and its fuse, and the smallest fuse for 1.25 times
// the load that the wire carries.
void checkWireAndFuse(const Plan& plan, const Group& group, const GroupResult& g)
{
    const WireResult& w = g.wire;
    const FuseResult& f = g.fuse;
    for (const std::string* t : {&w.text, &w.proposedText, &f.text})
        checkText(*t);
    const auto read = readWireSection(group.wireSection);
    if (const planref::Section plain = planref::section(group.wireSection); plain.plain) {
        FUZZ_CHECK(read.has_value() == plain.mm2.has_value());
        if (read)
            FUZZ_CHECK(planref::near(*read, *plain.mm2, 1e-12));
    }
    if (read)
        FUZZ_CHECK(*read >= 0.001 * (1 - 1e-9) && *read <= 100 * (1 + 1e-9));
    if (!g.possible()) {
        FUZZ_CHECK(!w.present && !w.proposedMm2 && !f.amps && f.text.empty());
        return;
    }
    const double load = g.current;
    const double feed = g.feedVolts;
    const double length = planref::wireLength(group);
    const double margin = planref::dropMarginShare(plan);
    const auto fuse = planref::fuseFor(load);
    FUZZ_CHECK(w.present == (length > 0 && read.has_value()));

    if (length > 0) {
        // Within the margin and carrying the load and its fuse, leaning to
        // either side of each edge.
        const bool noneAtAnEdge = fuse.low == 0 || fuse.high == 0;
        const double carriedLoose = noneAtAnEdge ? load : std::max(load, std::min(fuse.low, fuse.high));
        const double carriedStrict = std::max(load, std::max(fuse.low, fuse.high));
        // The drop at the current that flows through that wire (resistive
        // strings: A / (1 + B R) while every string stays lit, either side
        // when one would go dark), and a part left at least its lowest
        // voltage (10 % under its label; 2 V for a flickering LED).
        const bool strings = group.kind == GroupKind::LedResistor;
        const double lowest = strings                             ? 0
                              : group.kind == GroupKind::Flicker ? 2.0
                                                                  : planref::number(group.ratedVoltage) * 0.9;
        auto fits = [&](double mm2, double lean) {
            const double ohms = 2 * length * planref::copper / mm2;
            double amps = load;
            if (strings) {
                double a = 0, b = 0, longest = 0;
                for (const auto& k : g.kinds) {
                    a += k.count * (feed - k.leds * g.forwardVolts) / k.chosen;
                    b += k.count / k.chosen;
                    longest = std::max(longest, k.leds * g.forwardVolts);
                }
                amps = a / (1 + b * ohms);
                if (feed - amps * ohms <= longest * (1 + 1e-6))
                    return lean > 1;
            }
            const double drop = amps * ohms;
            const double carried = lean > 1 ? carriedLoose : carriedStrict;
            return drop <= margin * feed * lean && feed - drop >= lowest / lean &&
                   planref::ampacityAt(mm2 * lean) >= carried / lean;
        };
        bool thinner = true;
        for (const WirePreset& p : wirePresets()) {
            const auto mm2 = planref::section(p.text).mm2;
            FUZZ_CHECK(mm2 && planref::near(*mm2, p.mm2, 1e-12));
            if (w.proposedMm2 && p.mm2 == *w.proposedMm2) {
                FUZZ_CHECK(thinner && fits(p.mm2, 1 + planref::band) && w.proposedText == p.text);
                thinner = false;
            } else if (thinner) {
                FUZZ_CHECK(!fits(p.mm2, 1 - planref::band));
            }
        }
        FUZZ_CHECK(!w.proposedMm2 || !thinner);
    } else {
        FUZZ_CHECK(!w.proposedMm2 && w.proposedText.empty());
    }

    if (w.present) {
        const double mm2 = *read;
        const double ohms = 2 * length * planref::copper / mm2;
        FUZZ_CHECK(w.mm2 == mm2 && w.lengthM == length && planref::near(w.ohms, ohms, 1e-9));
        FUZZ_CHECK(planref::ampacity(mm2).allows(w.ampacity));
        FUZZ_CHECK(std::isfinite(w.current) && w.current >= 0);
        if (group.kind == GroupKind::LedResistor) {
            // Resistive strings at a fixed forward voltage: A / (1 + B R) while
            // every string stays lit. Below their nominal current the LEDs
            // drop less along their curves, so the core's current is no less.
            double a = 0, b = 0, longest = 0;
            for (const auto& k : g.kinds) {
                a += k.count * (feed - k.leds * g.forwardVolts) / k.chosen;
                b += k.count / k.chosen;
                longest = std::max(longest, k.leds * g.forwardVolts);
            }
            const double amps = a / (1 + b * ohms);
            if (feed - amps * ohms > longest * (1 + 1e-6))
                FUZZ_CHECK(w.current >= amps * (1 - 1e-9));
            FUZZ_CHECK(w.current <= load * (1 + 1e-9));
        } else {
            FUZZ_CHECK(w.current == load);
        }
        const double drop = std::min(w.current * ohms, feed);
        FUZZ_CHECK(planref::near(w.dropVolts, drop, 1e-9) && w.dropVolts <= feed);
        FUZZ_CHECK(planref::near(w.dropShare, drop / feed, 1e-9) && w.dropShare <= 1);
        if (w.dropShare > margin * (1 + planref::band))
            FUZZ_CHECK(w.overMargin);
        if (w.dropShare < margin * (1 - planref::band))
            FUZZ_CHECK(!w.overMargin);
        if (load > w.ampacity * (1 + planref::band))
            FUZZ_CHECK(w.overAmpacity);
        if (load < w.ampacity * (1 - planref::band))
            FUZZ_CHECK(!w.overAmpacity);
        FUZZ_CHECK(!w.text.empty());
    } else {
        FUZZ_CHECK(w.text.empty() && w.ohms == 0 && w.current == 0);
    }

    FUZZ_CHECK(!f.text.empty());
    if (f.amps) {
        FUZZ_CHECK(fuse.allows(*f.amps) && *f.amps > 0 && !f.wireTooThin);
        if (w.present)
            FUZZ_CHECK(*f.amps <= w.ampacity * (1 + planref::band));
    } else if (f.wireTooThin) {
        FUZZ_CHECK(w.present && std::max(fuse.low, fuse.high) >= w.ampacity * (1 - planref::band));
    } else {
        FUZZ_CHECK(fuse.low == 0 || fuse.high == 0);  // no fuse carries the load
    }
}

// The main fuse: for 1.25 times the heaviest phase with its groups at full
// brightness (PWM switches their whole current), or everything lit at once.
void checkMainFuse(const Plan& plan, const PlanResult& r, double supply, const std::vector<bool>& made)
{
    const FuseResult& f = r.mainFuse;
    checkText(f.text);
    FUZZ_CHECK(!f.wireTooThin);
    if (!(supply > 0) || r.totals.groups == 0) {
        FUZZ_CHECK(!f.amps && f.text.empty());
        return;
    }
    double peak = r.totals.current;
    if (!plan.phases.empty()) {
        peak = 0;
        for (std::size_t p = 0; p < plan.phases.size(); ++p) {
            double direct = 0;
            std::vector<double> out(plan.rails.size(), 0.0);
            for (std::size_t i = 0; i < plan.groups.size(); ++i) {
                const Group& g = plan.groups[i];
                if (r.groups[i].possible() && (g.always || (p < g.phases.size() && g.phases[p].on)))
                    (g.rail ? out[*g.rail] : direct) += r.groups[i].current;
            }
            peak = std::max(peak, planref::fromSupply(plan, made, supply, direct, out));
        }
    }
    if (!(peak > 0)) {
        FUZZ_CHECK(!f.amps);
        return;
    }
    const auto fuse = planref::fuseFor(peak);
    if (f.amps)
        FUZZ_CHECK(fuse.allows(*f.amps));
    else
        FUZZ_CHECK(fuse.low == 0 || fuse.high == 0);
    FUZZ_CHECK(!f.text.empty());
}

void checkResults(const Plan& plan, const char* separator)
{
    const PlanResult r = computePlan(plan, separator);
    FUZZ_CHECK(r.groups.size() == plan.groups.size());
    checkNotice(r.supplyReason);
    for (const auto& n : r.supplyNotices)
        checkNotice(n);

    // An adapter and a battery work at their label's voltage; the other
    // kinds' (a transformer's, rectified) is the supply core's, held to its
    // tests.
    const double read = planref::number(plan.supply.voltage);
    const bool labelled = plan.supply.kind == SupplyKind::Adapter || plan.supply.kind == SupplyKind::Battery;
    // Alternating voltage without a bridge feeds no LED.
    const bool bare = !plan.supply.bridge && (plan.supply.kind == SupplyKind::Transformer ||
                                              plan.supply.kind == SupplyKind::ElectronicTransformer);
    const double supply = bare       ? 0
                          : labelled ? (read > 0 && read <= planref::highestVolts ? read : 0)
                                     : std::max(0.0, supplyRange(plan.supply, ".").nominal);
    FUZZ_CHECK(r.supplyReason.empty() == (supply > 0));

    // Each rail: the reference's answer, or the core's where it is at an edge.
    FUZZ_CHECK(r.rails.size() == plan.rails.size());
    std::vector<bool> made(plan.rails.size());
    for (std::size_t i = 0; i < plan.rails.size(); ++i) {
        const Rail& rail = plan.rails[i];
        made[i] = rail.kind != RailKind::None && r.rails[i].reason.empty() && r.rails[i].volts > 0;
        FUZZ_CHECK(planref::railUsable(rail, supply).allows(made[i]));
        if (made[i])
            FUZZ_CHECK(r.rails[i].volts == planref::number(rail.voltage));
    }

    Totals expected;
    double direct = 0, ledGroupsPower = 0;
    std::vector<double> railOut(plan.rails.size(), 0.0);
    for (std::size_t i = 0; i < plan.groups.size(); ++i) {
        const Group& group = plan.groups[i];
        const GroupResult& g = r.groups[i];
        checkNotice(g.reason);
        for (const auto& n : g.notices)
            checkNotice(n);
        checkWireAndFuse(plan, group, g);
        // An opened file names only its own rails.
        FUZZ_CHECK(!group.rail || *group.rail < plan.rails.size());
        if (group.rail && !made[*group.rail]) {
            // On a rail there is not, or that cannot be made.
            FUZZ_CHECK(!g.possible() && g.kinds.empty() && g.current == 0);
            ++expected.impossible;
            continue;
        }
        const double feed = group.rail ? r.rails[*group.rail].volts : supply;
        FUZZ_CHECK(g.feedVolts == feed);
        double amps = 0;
        if (group.kind != GroupKind::LedResistor) {
            checkPart(group, g, feed, group.rail ? 0 : r.range.high,
                      !group.rail && supplyKindInfo(plan.supply.kind).sizedForHigh);
            if (!g.possible()) {
                ++expected.impossible;
                continue;
            }
            ++expected.parts;
            expected.resistors += g.pieceResistor ? g.pieces : 0;
            amps = g.current;
        } else {
            const bool sitsHigh = !group.rail && (plan.supply.kind == SupplyKind::UnregulatedAdapter ||
                                                    plan.supply.kind == SupplyKind::Transformer);
            GroupCheck check(group, g, feed, r.range.high, sitsHigh, separator);
            check.run();
            if (!check.possible) {
                ++expected.impossible;
                continue;
            }
            expected.leds += check.leds;
            expected.resistors += check.strings;
            expected.ledPower += check.ledPower;
            ledGroupsPower += feed * check.current;
            amps = check.current;
        }
        ++expected.groups;
        (group.rail ? railOut[*group.rail] : direct) += amps;
    }
    expected.current = planref::fromSupply(plan, made, supply, direct, railOut);
    const Totals& t = r.totals;
    FUZZ_CHECK(t.groups == expected.groups && t.impossible == expected.impossible && t.parts == expected.parts);
    FUZZ_CHECK(t.leds == expected.leds && t.resistors == expected.resistors);
    FUZZ_CHECK(planref::near(t.current, expected.current, 1e-9));
    FUZZ_CHECK(planref::near(t.power, supply * expected.current, 1e-9));
    FUZZ_CHECK(planref::near(t.ledPower, expected.ledPower, 1e-9));
    FUZZ_CHECK(t.efficiency.has_value() == (ledGroupsPower > 0));
    if (t.efficiency)
        FUZZ_CHECK(planref::near(*t.efficiency, expected.ledPower / ledGroupsPower, 1e-9) &&
                   *t.efficiency <= 1 + 1e-9);
    for (const std::string* s : {&t.currentText, &t.powerText, &t.ledPowerText, &t.efficiencyText})
        checkText(*s);
    FUZZ_CHECK(planref::showsCurrent(t.currentText, t.current, separator));
    FUZZ_CHECK(planref::showsWatts(t.powerText, t.power, separator));
    FUZZ_CHECK(planref::showsWatts(t.ledPowerText, t.ledPower, separator));

    checkCycle(plan, r, supply, made, separator);
    checkMainFuse(plan, r, supply, made);
    // Lit all the time from the supply, the load is the total, as the
    // reference computes it. Otherwise the adapter is held to the worst
    // phase and a battery to the cycle's average, as the core computes them
    // (checkCycle holds them to their invariants).
    const bool allAlways = std::all_of(plan.groups.begin(), plan.groups.end(), [](const Group& g) { return g.always; });
    double load = expected.current;
    if (!allAlways || !plan.rails.empty()) {
        const CycleResult& c = r.cycle;
        if (plan.supply.kind == SupplyKind::Battery)
            load = c.worst >= 0 ? c.averageCurrent : t.current;
        else
            load = c.worst >= 0 ? c.phases[static_cast<std::size_t>(c.worst)].current : t.current;
        if (t.groups == 0 || t.current <= 0)
            load = 0;
    }
    checkVerdict(plan, r, supply, load);
    checkList(plan, r, separator);
}

}  // namespace

// The part presets' own figures reach the group made from each: a strip
// cut in whole segments of its length, each drawing its current; any other
// part its current times its pieces. Checked once, beside the files.
void checkPartPresets()
{
    for (const PartPreset& p : partPresets()) {
        Plan plan;
        plan.supply = {SupplyKind::Adapter, std::string(p.kind == GroupKind::Flicker ? "5" : p.ratedVoltage), "", ""};
        plan.groups = {presetGroup(p)};
        const GroupResult g = computePlan(plan, ".").groups[0];
        FUZZ_CHECK(g.possible());
        const double ma = planref::number(p.currentMa);
        const double pieces = p.kind == GroupKind::Strip
                                  ? std::floor(planref::number(p.lengthCm) / planref::number(p.segmentCm) + 1e-9)
                                  : 1;
        FUZZ_CHECK(planref::near(g.current, pieces * ma / 1000, 1e-12));
    }
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const bool presets = (checkPartPresets(), true);
    (void)presets;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const PlanParse first = parsePlan(text);
    FUZZ_CHECK(first.plan.has_value() == first.error.empty());
    FUZZ_CHECK(validUtf8(first.error));
    for (const auto& n : first.notices)
        FUZZ_CHECK(validUtf8(n));
    const auto expected = planref::readFile(text, deepestFile);
    FUZZ_CHECK(first.plan.has_value() == expected.has_value());
    if (!first.plan)
        return 0;
    FUZZ_CHECK(*first.plan == *expected);

    const std::string saved = serializePlan(*first.plan);
    const PlanParse second = parsePlan(saved);
    FUZZ_CHECK(second.plan && *second.plan == *first.plan);
    FUZZ_CHECK(second.notices.empty());
    FUZZ_CHECK(serializePlan(*second.plan) == saved);

    for (const char* separator : {".", ","})
        checkResults(*first.plan, separator);
    return 0;
}
