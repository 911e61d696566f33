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

void checkResults(const Plan& plan, const char* separator)
{
    const PlanResult r = computePlan(plan, separator);
    FUZZ_CHECK(r.groups.size() == plan.groups.size());
    checkText(r.supplyReason);
    for (const auto& n : r.supplyNotices)
        FUZZ_CHECK(validUtf8(n));

    double current = 0;
    for (const auto& g : r.groups) {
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
        FUZZ_CHECK(leds == g.leds && g.leds >= 1 && g.leds <= maxLedsPerGroup);
        current += g.current;
    }
    const Totals& t = r.totals;
    FUZZ_CHECK(std::isfinite(t.current) && std::isfinite(t.power) && std::isfinite(t.ledPower));
    FUZZ_CHECK(std::fabs(t.current - current) <= 1e-9 * current);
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
