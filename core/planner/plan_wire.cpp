#include "core/planner/plan_wire.h"

#include <array>

namespace {

constexpr std::array<WirePreset, 10> wires = {{
    {"smaltato 0,1 mm", 0.00785},
    {"smaltato 0,2 mm", 0.0314},
    {"AWG 30", 0.0509},
    {"AWG 28", 0.0810},
    {"0,14 mm²", 0.14},
    {"0,25 mm²", 0.25},
    {"0,5 mm²", 0.5},
    {"0,75 mm²", 0.75},
    {"1 mm²", 1.0},
    {"1,5 mm²", 1.5},
}};

constexpr std::array<double, 21> fuses = {0.1,  0.125, 0.16, 0.2, 0.25, 0.315, 0.4, 0.5, 0.63, 0.8, 1,
                                          1.25, 1.6,   2,    2.5, 3.15, 4,     5,   6.3, 8,    10};

constexpr std::array<std::string_view, 3> safety = {
    "Spegnere il presepio quando non c'è nessuno in casa o nella stanza.",
    "Tenere resistenze, alimentatori e trasformatori lontani da muschio, sughero, paglia e carta.",
    "Un fusibile per ogni ramo, vicino all'alimentazione.",
};

}  // namespace

std::optional<double> readWireSection(std::string_view) { return std::nullopt; }
std::span<const WirePreset> wirePresets() { return wires; }
double wireAmpacity(double mm2) { return mm2 * 4; }
std::span<const double> fuseRatings() { return fuses; }
std::span<const std::string_view> safetyLines() { return safety; }

namespace planwire {

void fillWire(const Plan&, std::size_t, GroupResult&, std::string_view) {}
void fillMainFuse(const Plan&, PlanResult&, std::string_view) {}

}  // namespace planwire
