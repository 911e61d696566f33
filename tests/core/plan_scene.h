#pragma once

#include "core/planner/plan.h"

// The example scene: a comet star, the hut, a fire of red and orange (one
// group per colour, since a group has one colour) and the houses' windows.
inline Plan exampleScene(std::string voltage)
{
    Plan plan;
    plan.supply = {SupplyKind::Adapter, std::move(voltage), "", ""};
    plan.groups = {
        {"Stella cometa", LedColour::Bianco, "", "20", "5", ""},
        {"Capanna", LedColour::BiancoCaldo, "", "20", "3", ""},
        {"Fuoco, rosso", LedColour::Rosso, "", "20", "2", ""},
        {"Fuoco, arancione", LedColour::Arancione, "", "20", "2", ""},
        {"Finestre delle case", LedColour::Giallo, "", "20", "10", ""},
    };
    return plan;
}
