// The .presepio reader, fed whole files. An accepted plan must come back
// unchanged through a save and a second open, and everything computed from
// it must be finite and whole UTF-8, whatever the file's texts hold.
#include <cmath>
#include <cstdint>
#include <string>

#include "core/planner/plan.h"
#include "fuzz/invariants.h"

namespace {

bool showsNoNonNumber(const std::string& s)
{
    return s.find("Inf") == std::string::npos && s.find("NaN") == std::string::npos;
}

void checkText(const std::string& s)
{
    FUZZ_CHECK(validUtf8(s));
    FUZZ_CHECK(showsNoNonNumber(s));
}

// The phases, the rail and the controller's rows: finite, plain, and the
// worst phase at least every other and the average.
void checkCycle(const Plan& plan, const PlanResult& r)
{
    const CycleResult& c = r.cycle;
    FUZZ_CHECK(c.phases.size() == plan.phases.size());
    FUZZ_CHECK((c.worst < 0) == c.phases.empty());
    for (const auto& p : c.phases) {
        FUZZ_CHECK(std::isfinite(p.current) && p.current >= 0 && std::isfinite(p.power));
        FUZZ_CHECK(p.current <= c.phases[static_cast<std::size_t>(c.worst)].current);
        // Nothing is brighter than fully lit: no phase draws more than everything at once.
        FUZZ_CHECK(p.current <= r.totals.current * (1 + 1e-9) + 1e-12);
        for (int g : p.groupsOn)
            FUZZ_CHECK(g >= 0 && static_cast<std::size_t>(g) < r.groups.size() && r.groups[static_cast<std::size_t>(g)].possible());
        for (const std::string* t : {&p.name, &p.currentText, &p.powerText, &p.groupsText})
            FUZZ_CHECK(validUtf8(*t));
        checkText(p.currentText);
    }
    FUZZ_CHECK(std::isfinite(c.averageCurrent) && c.averageCurrent >= 0);
    if (c.worst >= 0)
        FUZZ_CHECK(c.averageCurrent <= c.phases[static_cast<std::size_t>(c.worst)].current * (1 + 1e-9) + 1e-15);
    FUZZ_CHECK(std::isfinite(c.sharesTotal) && c.sharesTotal >= 0);
    FUZZ_CHECK(validUtf8(c.worstText) && validUtf8(c.sharesNotice));

    const RailResult& rail = r.rail;
    for (double x : {rail.volts, rail.outputCurrent, rail.inputCurrent, rail.heatWatts})
        FUZZ_CHECK(std::isfinite(x) && x >= 0);
    FUZZ_CHECK(!rail.needsHeatsink || plan.rail.kind == RailKind::Linear);
    for (const std::string* t : {&rail.reason, &rail.text, &rail.item, &rail.heatText})
        FUZZ_CHECK(validUtf8(*t));
    checkText(rail.heatText);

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

void checkResults(const Plan& plan, const char* separator)
{
    const PlanResult r = computePlan(plan, separator);
    FUZZ_CHECK(r.groups.size() == plan.groups.size());
    checkText(r.supplyReason);
    for (const auto& n : r.supplyNotices)
        FUZZ_CHECK(validUtf8(n));

    double current = 0;
    for (std::size_t i = 0; i < r.groups.size(); ++i) {
        const GroupResult& g = r.groups[i];
        FUZZ_CHECK(validUtf8(g.reason));
        for (const auto& n : g.notices)
            FUZZ_CHECK(validUtf8(n));
        if (!g.possible()) {
            FUZZ_CHECK(g.kinds.empty() && g.current == 0);
            continue;
        }
        int leds = 0;
        for (const auto& s : g.kinds) {
            leds += s.count * s.leds;
            FUZZ_CHECK(std::isfinite(s.chosen) && s.chosen > 0);
            FUZZ_CHECK(std::isfinite(s.current) && s.current > 0);
            FUZZ_CHECK(std::isfinite(s.power) && s.power >= 0);
            for (const std::string* t : {&s.chosenText, &s.chosenRating, &s.currentText, &s.powerText, &s.bandsText})
                checkText(*t);
        }
        checkText(g.currentText);
        FUZZ_CHECK(std::isfinite(g.current) && g.current > 0);
        if (plan.groups[i].kind == GroupKind::LedResistor)
            FUZZ_CHECK(leds == g.leds && g.leds >= 1 && g.leds <= maxLedsPerGroup);
        else
            FUZZ_CHECK(g.kinds.empty() && g.leds == 0 && g.pieces >= 1 && g.pieces <= maxLedsPerGroup);
        current += g.current;
    }
    const Totals& t = r.totals;
    FUZZ_CHECK(std::isfinite(t.current) && std::isfinite(t.power) && std::isfinite(t.ledPower));
    // Without a rail every group draws from the supply; a rail takes its
    // quiescent current, or gives back what its efficiency saves.
    if (plan.rail.kind == RailKind::None)
        FUZZ_CHECK(std::fabs(t.current - current) <= 1e-9 * current);
    checkCycle(plan, r);
    if (t.efficiency)
        FUZZ_CHECK(std::isfinite(*t.efficiency) && *t.efficiency > 0 && *t.efficiency <= 1 + 1e-9);
    for (const std::string* s : {&t.currentText, &t.powerText, &t.ledPowerText, &t.efficiencyText, &r.verdict.text})
        checkText(*s);
    if (r.verdict.hours)
        FUZZ_CHECK(std::isfinite(*r.verdict.hours) && *r.verdict.hours > 0);

    const ShoppingList list = shoppingList(plan, r, separator);
    checkText(list.text);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const PlanParse first = parsePlan(std::string_view(reinterpret_cast<const char*>(data), size));
    FUZZ_CHECK(first.plan.has_value() == first.error.empty());
    FUZZ_CHECK(validUtf8(first.error));
    for (const auto& n : first.notices)
        FUZZ_CHECK(validUtf8(n));
    if (!first.plan)
        return 0;

    const std::string saved = serializePlan(*first.plan);
    const PlanParse second = parsePlan(saved);
    FUZZ_CHECK(second.plan && *second.plan == *first.plan);
    FUZZ_CHECK(second.notices.empty());
    FUZZ_CHECK(serializePlan(*second.plan) == saved);

    for (const char* separator : {".", ","})
        checkResults(*first.plan, separator);
    return 0;
}
