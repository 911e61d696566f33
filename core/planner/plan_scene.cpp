// The scene as it runs: the kinds of group, the phases of the cycle and the
// controller's outputs.
#include <algorithm>
#include <array>

#include "core/planner/plan.h"

namespace {

constexpr std::array<GroupKindInfo, 5> kinds{{
    {GroupKind::LedResistor, "LED con resistenza"},
    {GroupKind::Strip, "striscia LED"},
    {GroupKind::PreWired, "LED già con resistenza"},
    {GroupKind::Flicker, "LED tremolante o lampeggiante"},
    {GroupKind::FixedLoad, "carico fisso"},
}};

// What one output can switch without help, by what it usually is in a
// hobbyist's controller: an AVR-class microcontroller pin is rated 20 mA
// for a lasting load (40 mA is its absolute maximum); a small logic-level
// MOSFET module is safe to about 2 A without a heat sink; a relay module's
// contacts are commonly rated 10 A.
constexpr std::array<OutputLimitInfo, 4> limits{{
    {OutputLimit::None, "nessun limite", 0},
    {OutputLimit::MicrocontrollerPin, "pin di microcontrollore", 0.020},
    {OutputLimit::MosfetModule, "modulo MOSFET", 2.0},
    {OutputLimit::Relay, "relè", 10.0},
}};

template <class Table, class Key>
auto& findIn(const Table& table, Key key)
{
    return *std::find_if(table.begin(), table.end(), [&](const auto& row) {
        if constexpr (std::is_same_v<Key, GroupKind>)
            return row.kind == key;
        else
            return row.limit == key;
    });
}

template <class Table>
auto named(const Table& table, std::string_view name)
{
    using Key = std::remove_cvref_t<decltype(table[0])>;
    for (const Key& row : table)
        if (row.name == name) {
            if constexpr (std::is_same_v<Key, GroupKindInfo>)
                return std::optional(row.kind);
            else
                return std::optional(row.limit);
        }
    if constexpr (std::is_same_v<Key, GroupKindInfo>)
        return std::optional<GroupKind>();
    else
        return std::optional<OutputLimit>();
}

}  // namespace

std::span<const GroupKindInfo> groupKinds() { return kinds; }
const GroupKindInfo& groupKindInfo(GroupKind kind) { return findIn(kinds, kind); }
std::optional<GroupKind> groupKindNamed(std::string_view name) { return named(kinds, name); }

std::span<const OutputLimitInfo> outputLimits() { return limits; }
const OutputLimitInfo& outputLimitInfo(OutputLimit limit) { return findIn(limits, limit); }
std::optional<OutputLimit> outputLimitNamed(std::string_view name) { return named(limits, name); }

std::vector<Phase> defaultPhases()
{
    return {{"alba", "20"}, {"giorno", "35"}, {"tramonto", "15"}, {"notte", "30"}};
}
