#pragma once

#include <initializer_list>
#include <string>
#include <vector>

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

// How a group takes part in the default phases (alba, giorno, tramonto,
// notte): a brightness in percent, or nullptr when it is off there.
inline std::vector<PhaseUse> litIn(std::initializer_list<const char*> perPhase)
{
    std::vector<PhaseUse> uses;
    for (const char* b : perPhase)
        uses.push_back(b ? PhaseUse{true, b} : PhaseUse{false, "100"});
    return uses;
}

// The example scene on a board: each group on a PWM pin (the first one
// chosen) through a MOSFET module, off at dawn and by day, full at sunset and
// at 40 % at night.
inline Plan sceneOnABoard(const char* firstPin = "D3")
{
    Plan plan = exampleScene("12");
    const char* pins[] = {firstPin, "D5", "D6", "D9", "D10"};
    for (std::size_t i = 0; i < plan.groups.size(); ++i) {
        Group& g = plan.groups[i];
        g.always = false;
        g.phases = litIn({nullptr, nullptr, "100", "40"});
        g.output = pins[i];
        g.outputLimit = OutputLimit::MosfetModule;
    }
    return plan;
}

inline Group part(std::string name, GroupKind kind, std::string rated, std::string ma, std::string count = "1")
{
    Group g;
    g.name = std::move(name);
    g.kind = kind;
    g.ratedVoltage = std::move(rated);
    g.currentMa = std::move(ma);
    g.count = std::move(count);
    return g;
}

// The scene as it runs on 12 V: the sun, a strip, only by day; the windows
// and the fires from tramonto (the windows dimmed to 30 % at night); the
// star and the angel at night; the controller always on. The fires (5,5 V
// at most) and the controller (5 V) are on a 5 V step-down rail.
inline Plan workedScene(SupplyKind kind, std::string capacityMah = "")
{
    Plan plan;
    plan.supply = {kind, "12", "", std::move(capacityMah)};
    plan.rails = {{RailKind::StepDown, "5", "85"}};
    Group sun = part("Sole", GroupKind::Strip, "12", "20");
    sun.lengthCm = "80";
    sun.segmentCm = "5";
    Group windows{"Finestre", LedColour::Giallo, "", "20", "10", ""};
    Group fires = part("Fuochi", GroupKind::Flicker, "5.5", "20", "3");
    Group star{"Stella cometa", LedColour::Bianco, "", "20", "5", ""};
    Group angel = part("Angelo", GroupKind::PreWired, "12", "10", "4");
    Group controller = part("Centralina", GroupKind::FixedLoad, "5", "50");
    sun.phases = litIn({nullptr, "100", nullptr, nullptr});
    windows.phases = litIn({nullptr, nullptr, "100", "30"});
    fires.phases = litIn({nullptr, nullptr, "100", "100"});
    star.phases = litIn({nullptr, nullptr, nullptr, "100"});
    angel.phases = litIn({nullptr, nullptr, nullptr, "100"});
    for (Group* g : {&sun, &windows, &fires, &star, &angel})
        g->always = false;
    fires.rail = controller.rail = 0;
    sun.output = "D3";
    sun.outputLimit = OutputLimit::MosfetModule;
    windows.output = "D5";
    windows.outputLimit = OutputLimit::MosfetModule;
    fires.output = "D6";
    fires.outputLimit = OutputLimit::MicrocontrollerPin;
    star.output = "D9";
    star.outputLimit = OutputLimit::MosfetModule;
    angel.output = "D10";
    angel.outputLimit = OutputLimit::Relay;
    plan.groups = {sun, windows, fires, star, angel, controller};
    return plan;
}

// The worked scene and five houses more, eleven groups, on a supply of this
// kind (rated 1500 mA or of 2000 mAh, as the kind has either): a strip and
// pre-wired LEDs on it, flickering LEDs and the controller on a 5 V second
// line, each house with its wire.
inline Plan elevenGroupsOn(SupplyKind kind)
{
    Plan plan = workedScene(kind);
    plan.supply.ratingMa = supplyKindInfo(kind).rated ? "1500" : "";
    plan.supply.capacityMah = supplyKindInfo(kind).capacity ? "2000" : "";
    // A transformer's 9 V~ are about 11,3 V rectified, where the 12 V strip
    // and LEDs still light; a power bank gives 5 V.
    plan.supply.voltage = kind == SupplyKind::Transformer ? "9" : kind == SupplyKind::PowerBank ? "5" : "12";
    for (int i = 1; i <= 5; ++i) {
        Group house{"Casa " + std::to_string(i), LedColour::Giallo, "", "15", std::to_string(i), ""};
        house.wireLengthM = std::to_string(i);
        house.wireSection = "0,14";
        plan.groups.push_back(house);
    }
    return plan;
}
