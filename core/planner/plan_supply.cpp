#include "core/planner/plan_supply.h"

#include <array>

#include "core/planner/plan_text.h"

namespace {

constexpr std::array<SupplyKindInfo, 5> kinds = {{
    {SupplyKind::Adapter, "alimentatore stabilizzato", true, false},
    {SupplyKind::UnregulatedAdapter, "alimentatore non stabilizzato", true, false},
    {SupplyKind::Transformer, "trasformatore (alternata)", true, false},
    {SupplyKind::Battery, "batteria", false, true},
    {SupplyKind::PowerBank, "power bank", false, true},
}};

// Volts per cell against the share of the usable capacity used, at the
// tens of milliamps a scene draws.
constexpr std::array<CurvePoint, 8> alkalineCurve = {{
    {0, 1.60}, {0.05, 1.50}, {0.2, 1.42}, {0.4, 1.33}, {0.6, 1.25}, {0.8, 1.17}, {0.9, 1.10}, {1, 1.00},
}};
constexpr std::array<CurvePoint, 8> nimhCurve = {{
    {0, 1.40}, {0.05, 1.30}, {0.2, 1.25}, {0.5, 1.22}, {0.8, 1.18}, {0.9, 1.12}, {0.95, 1.05}, {1, 1.00},
}};
constexpr std::array<CurvePoint, 7> leadCurve = {{
    {0, 2.13}, {0.1, 2.08}, {0.5, 2.02}, {0.8, 1.96}, {0.9, 1.92}, {0.97, 1.85}, {1, 1.75},
}};

constexpr std::array<ChemistryInfo, 3> chems = {{
    {Chemistry::Alkaline, "alcaline", 1.5, 0.8, alkalineCurve, ""},
    {Chemistry::NiMH, "NiMH ricaricabili", 1.2, 0.9, nimhCurve, ""},
    {Chemistry::Lead, "piombo sigillato", 2.0, 0.9, leadCurve, ""},
}};

}  // namespace

std::span<const SupplyKindInfo> supplyKinds() { return kinds; }

const SupplyKindInfo& supplyKindInfo(SupplyKind kind)
{
    for (const auto& k : kinds)
        if (k.kind == kind)
            return k;
    return kinds.front();
}

std::span<const ChemistryInfo> chemistries() { return chems; }

const ChemistryInfo& chemistryInfo(Chemistry chemistry)
{
    for (const auto& c : chems)
        if (c.chemistry == chemistry)
            return c;
    return chems.front();
}

Chemistry likelyChemistry(std::string_view voltage)
{
    const double v = readPlanNumber(voltage);
    return v == 6 || v == 12 || v == 24 ? Chemistry::Lead : Chemistry::Alkaline;
}

SupplyRange supplyRange(const Supply& supply, std::string_view)
{
    SupplyRange r;
    const double v = readPlanNumber(supply.voltage);
    if (v > 0 && v <= maxSupplyVolts)
        r.low = r.nominal = r.high = v;
    return r;
}

namespace plansupply {

void fillEvening(const Plan&, PlanResult&, std::string_view) {}

}  // namespace plansupply
