// The controller's core: boards and pins, the cycle in time, the limits and
// the board's feed, the proposal of outputs and the sketch's text.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "core/controller/firstpower.h"
#include "core/controller/outputs.h"
#include "core/controller/program.h"
#include "core/controller/sketch.h"
#include "core/planner/plan_cycle.h"
#include "core/shared/figures.h"
#include "tests/core/plan_scene.h"

using namespace controller;

namespace {

ControllerGroup lamp(std::string name, std::vector<double> levels, std::string pin,
                     OutputLimit driver = OutputLimit::MosfetModule, double amps = 0.2)
{
    ControllerGroup g;
    g.name = std::move(name);
    g.amps = amps;
    g.feedVolts = 12;
    g.levels = std::move(levels);
    g.pin = std::move(pin);
    g.driver = driver;
    return g;
}

ControllerGroup relayLoad(std::string name, std::vector<double> levels, std::string pin)
{
    ControllerGroup g = lamp(std::move(name), std::move(levels), std::move(pin), OutputLimit::Relay);
    g.onOff = g.load = true;
    return g;
}

// Four phases of the 8-minute cycle: alba 96 s, giorno 168 s, tramonto 72 s, notte 144 s.
ControllerInput fourPhases(std::vector<ControllerGroup> groups)
{
    ControllerInput in;
    in.name = "Prova";
    in.phaseNames = {"alba", "giorno", "tramonto", "notte"};
    in.phaseShares = {20, 35, 15, 30};
    in.transitionSeconds = {-1, -1, -1, -1};
    in.groups = std::move(groups);
    return in;
}

bool mentions(const std::vector<std::string>& texts, std::string_view word)
{
    return std::any_of(texts.begin(), texts.end(), [&](const std::string& t) { return t.find(word) != std::string::npos; });
}

TEST(ControllerBoard, PinsAreNamedAsTheBoardPrintsThem)
{
    struct Row {
        const char* name;
        Board board;
        const char* typed;
        int number;  // -1: no such pin for a group
        bool pwm;
    };
    const Row rows[] = {
        {"label", Board::Uno, "D9", 9, true},
        {"bare number", Board::Uno, "9", 9, true},
        {"lower case analog", Board::Nano, " a0 ", 14, false},
        {"analog by number", Board::Uno, "19", 19, false},
        {"serial line", Board::Uno, "D1", -1, false},
        {"beyond the Uno", Board::Uno, "D20", -1, false},
        {"A6 of the Nano reads only", Board::Nano, "A6", -1, false},
        {"Mega PWM high", Board::Mega2560, "D44", 44, true},
        {"Mega analog", Board::Mega2560, "A15", 69, false},
        {"Mega on/off", Board::Mega2560, "D22", 22, false},
        {"text", Board::Uno, "D9x", -1, false},
        {"blank", Board::Uno, "", -1, false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        const auto pin = pinNamed(boardInfo(r.board), r.typed);
        ASSERT_EQ(pin.has_value(), r.number >= 0);
        if (pin) {
            EXPECT_EQ(pin->number, r.number);
            EXPECT_EQ(pin->pwm, r.pwm);
        }
    }
    std::vector<int> pwm;
    for (const PinInfo& p : boardInfo(Board::Uno).pins)
        if (p.pwm)
            pwm.push_back(p.number);
    EXPECT_EQ(pwm, (std::vector<int>{3, 5, 6, 9, 10, 11}));
    EXPECT_EQ(boardInfo(Board::Uno).pins.size(), 18u);  // D2-D13 and A0-A5
    const auto mega = boardInfo(Board::Mega2560).pins;
    EXPECT_EQ(std::count_if(mega.begin(), mega.end(), [](const PinInfo& p) { return p.pwm; }), 15);
    for (const BoardInfo& b : boards())
        EXPECT_EQ(boardNamed(b.name), b.board);
    EXPECT_FALSE(boardNamed("Arduino Due"));
}

TEST(ControllerCycle, PhasesAndTransitionsInTime)
{
    ControllerInput in = fourPhases({});
    in.transitionSeconds = {-1, 200, 5, -1};
    const Program p = buildProgram(in, ",");
    ASSERT_TRUE(p.ok());
    EXPECT_EQ(p.cycleMs, 480000u);
    ASSERT_EQ(p.phases.size(), 4u);
    EXPECT_EQ(p.phases[1].startMs, 96000u);
    EXPECT_EQ(p.phases[3].startMs + p.phases[3].lengthMs, 480000u);
    EXPECT_EQ(p.phases[0].transitionMs, 9600u) << "a tenth of the shorter of alba and notte";
    EXPECT_EQ(p.phases[1].transitionMs, 48000u) << "200 s held to half of alba";
    EXPECT_EQ(p.phases[2].transitionMs, 5000u) << "as typed";
    EXPECT_EQ(p.phases[3].transitionMs, 7200u);

    struct Row {
        const char* name;
        double minutes;
        bool ok;
    };
    for (const Row& r : {Row{"one minute", 1, true}, Row{"a day", 1440, true}, Row{"under a minute", 0.5, false},
                         Row{"over a day", 1441, false}, Row{"not a number", NAN, false}}) {
        SCOPED_TRACE(r.name);
        in.cycleMinutes = r.minutes;
        EXPECT_EQ(buildProgram(in, ",").ok(), r.ok);
    }
}

// At rest the duty is exactly the brightness; a fade moves one way from the
// previous level to the next, after the group's offset and over its own
// slower fade, and every group is at rest by the middle of its phase.
TEST(ControllerCycle, FadesRestAtTheBrightnessByTheMiddleOfThePhase)
{
    ControllerGroup sun = lamp("Sole", {0.3, 1, 0.3, 0}, "D9");
    ControllerGroup windows = lamp("Finestre", {0, 0, 1, 0.3}, "D10");
    windows.offsetSeconds = 20;
    windows.fadeSeconds = 1000;  // more than the phase: held to its first half
    ControllerGroup comet = lamp("Cometa", {0, 0, 0.5, 1}, "D11");
    comet.effect = Effect::Comet;
    const Program p = buildProgram(fourPhases({sun, windows, comet}), ",");
    ASSERT_TRUE(p.ok());
    for (const Channel& c : p.channels) {
        SCOPED_TRACE(c.pin.label);
        for (std::size_t i = 0; i < p.phases.size(); ++i) {
            const PhaseBudget& ph = p.phases[i];
            const Step& s = c.steps[i];
            EXPECT_EQ(dutyAt(p, c, ph.startMs + ph.lengthMs / 2), std::lround(c.steps[i].after));
            EXPECT_EQ(dutyAt(p, c, ph.startMs), s.before) << ph.name;
            int last = s.before;
            for (std::uint32_t t = ph.startMs; t < ph.startMs + ph.lengthMs / 2; t += 50) {
                const int d = dutyAt(p, c, t);
                EXPECT_GE((d - last) * (s.after - s.before), 0) << "turns back at " << t;
                last = d;
            }
        }
    }
    EXPECT_EQ(p.channels[0].steps[0].after, 77) << "30 % is 77 of 255, as the budget counts it";
    EXPECT_EQ(dutyAt(p, p.channels[1], 336000 + 19999), 255) << "the windows wait for their offset";
    EXPECT_LT(dutyAt(p, p.channels[1], 336000 + 21000), 255);
    EXPECT_EQ(p.channels[1].steps[2].length, 36000u - 20000u) << "offset and fade within half of tramonto";
    EXPECT_EQ(p.channels[2].steps[3].length, 72000u) << "the comet rises over half of the night";
    EXPECT_EQ(p.channels[2].steps[0].length, 9600u) << "and fades at dawn with the scene";
    // The curve: the root of the duty moves evenly, so half way is a quarter.
    EXPECT_EQ(fadeDuty(0, 255, 32768), 64);
    EXPECT_EQ(fadeDuty(77, 200, 0), 77);
    EXPECT_EQ(fadeDuty(77, 200, 65536), 200);
}

TEST(ControllerCycle, RelaysSwitchAtTheirMoments)
{
    ControllerGroup pump = relayLoad("Pompa", {0, 1, 0, 0}, "D2");
    pump.effect = Effect::Events;
    pump.eventFrom = 0.25;
    pump.eventTo = 0.75;
    ControllerGroup mill = relayLoad("Mulino", {0, 1, 1, 0}, "D4");
    mill.offsetSeconds = 10;
    const Program p = buildProgram(fourPhases({pump, mill}), ",");
    ASSERT_TRUE(p.ok()) << p.errors.front();
    const Channel& pc = p.channels[0];
    EXPECT_EQ(dutyAt(p, pc, 96000 + 42000 - 1), 0);
    EXPECT_EQ(dutyAt(p, pc, 96000 + 42000), 255);
    EXPECT_EQ(dutyAt(p, pc, 96000 + 126000 - 1), 255);
    EXPECT_EQ(dutyAt(p, pc, 96000 + 126000), 0);
    const Channel& mc = p.channels[1];
    EXPECT_EQ(dutyAt(p, mc, 96000 + 9999), 0);
    EXPECT_EQ(dutyAt(p, mc, 96000 + 10000), 255);
    EXPECT_EQ(dutyAt(p, mc, 264000 + 5000), 255) << "already on: it stays on";
    EXPECT_EQ(dutyAt(p, mc, 336000 + 9999), 255);
    EXPECT_EQ(dutyAt(p, mc, 336000 + 10000), 0);
    EXPECT_FALSE(pc.pwm);
    // A build with a shorter cycle plays the same moments scaled.
    const Program fast = scaledTo(p, 24000);
    EXPECT_EQ(fast.phases[1].startMs, 4800u);
    EXPECT_EQ(dutyAt(fast, fast.channels[0], 4800 + 2100), 255);
    EXPECT_EQ(dutyAt(fast, fast.channels[0], 4800 + 2099), 0);
}

TEST(ControllerLimits, WhatKeepsTheSketchFromBeingWritten)
{
    struct Row {
        const char* name;
        std::vector<ControllerGroup> groups;
        const char* says;  // "" when the program is fine
    };
    ControllerGroup dimmedRelay = lamp("Luna", {1, 0.5, 0, 0}, "D9", OutputLimit::Relay);
    ControllerGroup pinAt12 = lamp("Stella", {1, 1, 1, 1}, "D9", OutputLimit::MicrocontrollerPin, 0.015);
    ControllerGroup pinAt5 = pinAt12;
    pinAt5.feedVolts = 5;
    ControllerGroup pinHeavy = pinAt5;
    pinHeavy.amps = 0.03;
    std::vector<ControllerGroup> pinsTotal;
    for (const char* pin : {"D3", "D5", "D6", "D9", "D10", "D11", "D2", "D4", "D7", "D8", "D12"}) {
        ControllerGroup g = pinAt5;
        g.amps = 0.019;
        g.pin = pin;
        g.onOff = true;
        pinsTotal.push_back(g);
    }
    ControllerGroup fireOnRelay = relayLoad("Fuoco", {1, 1, 1, 1}, "D2");
    fireOnRelay.effect = Effect::Fire;
    ControllerGroup fireTwo = lamp("Fuoco", {1, 1, 1, 1}, "D9");
    fireTwo.effect = Effect::FireTwo;
    ControllerGroup heavyMosfet = lamp("Striscia", {1, 1, 1, 1}, "D9", OutputLimit::MosfetModule, 3);
    const Row rows[] = {
        {"fine", {lamp("Sole", {0, 1, 0, 0}, "D9"), relayLoad("Pompa", {0, 1, 0, 0}, "D2")}, ""},
        {"no pin", {lamp("Sole", {0, 1, 0, 0}, "")}, "Proponi uscite"},
        {"no such pin", {lamp("Sole", {0, 1, 0, 0}, "D20")}, "non ha un pin «D20»"},
        {"dimmed on an on/off pin", {lamp("Sole", {0, 0.5, 0, 0}, "D4")}, "pin PWM (D3, D5, D6, D9, D10, D11)"},
        {"no driver", {lamp("Sole", {0, 1, 0, 0}, "D9", OutputLimit::None)}, "scegli come"},
        {"a relay cannot dim", {dimmedRelay}, "un relè non segue il PWM"},
        {"a pin gives 5 V", {pinAt12}, "un pin dà soltanto 5 V"},
        {"a pin at 5 V", {pinAt5}, ""},
        {"a pin over 20 mA", {pinHeavy}, "ne regge 20 mA"},
        {"the pins together", pinsTotal, "200 mA in tutto"},
        {"an effect needs PWM", {fireOnRelay}, "vuole un'uscita PWM"},
        {"a fire's second output", {fireTwo}, "seconda uscita"},
        {"a MOSFET module's limit", {heavyMosfet}, "ne regge 2 A"},
        {"one pin, two ways", {lamp("Sole", {0, 1, 0, 0}, "D9"), lamp("Luna", {0, 0, 0, 1}, "9")}, "dai a ciascuno"},
        {"one pin, alike", {lamp("Casa 1", {0, 0, 1, 1}, "D9"), lamp("Casa 2", {0, 0, 1, 1}, "D9")}, ""},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        const Program p = buildProgram(fourPhases(r.groups), ",");
        if (*r.says == '\0') {
            EXPECT_TRUE(p.ok()) << p.errors.front();
        } else {
            EXPECT_TRUE(mentions(p.errors, r.says)) << (p.errors.empty() ? "no error" : p.errors.front());
            EXPECT_NE(exportSketch(fourPhases(r.groups), p, "x").error, "");
        }
    }
    const Program shared = buildProgram(fourPhases(rows[14].groups), ",");
    ASSERT_EQ(shared.channels.size(), 1u);
    EXPECT_DOUBLE_EQ(shared.channels[0].amps, 0.4) << "two groups on one pin add up";
}

// How the board is fed: its own 50 mA, a relay's 70 mA coil and a 15 mA
// group on a pin, at 5 V.
TEST(ControllerLimits, TheBoardsFeed)
{
    struct Row {
        const char* name;
        BoardFeed feed;
        double volts;
        const char* says;  // in the error; "" when accepted
        double supplyAmps;
        double heatWatts;
    };
    const double board = 0.050 + 0.070 + 0.015;
    const Row rows[] = {
        {"USB", BoardFeed::Usb, 12, "", 0, 0},
        {"Vin at 12 V", BoardFeed::Vin, 12, "", board, 7 * board},
        {"Vin above 12 V", BoardFeed::Vin, 13.8, "Su Vin al massimo 12 V", 0, 0},
        {"Vin below 7 V", BoardFeed::Vin, 6, "almeno 7 V", 0, 0},
        {"step-down", BoardFeed::StepDown, 12, "", board * 5 / (12 * stepDownEfficiency), 0},
        {"step-down from 5 V", BoardFeed::StepDown, 5, "almeno 6,5 V", 0, 0},
        {"5V pin from 5 V", BoardFeed::FiveVoltPin, 5, "", board, 0},
        {"12 V on the 5V pin", BoardFeed::FiveVoltPin, 12, "lo bruciano", 0, 0},
    };
    ControllerGroup led = lamp("Stella", {1, 1, 1, 1}, "D9", OutputLimit::MicrocontrollerPin, 0.015);
    led.feedVolts = 5;
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        ControllerInput in = fourPhases({led, relayLoad("Pompa", {1, 1, 1, 1}, "D2")});
        in.feed = r.feed;
        in.supplyVolts = r.volts;
        const Program p = buildProgram(in, ",");
        EXPECT_NEAR(p.boardAmps, board, 1e-9);
        if (*r.says == '\0') {
            EXPECT_TRUE(p.ok()) << p.errors.front();
            EXPECT_NEAR(p.supplyAmps, r.supplyAmps, 1e-9);
            EXPECT_NEAR(p.regulatorWatts, r.heatWatts, 1e-9);
        } else {
            EXPECT_TRUE(mentions(p.errors, r.says)) << (p.errors.empty() ? "no error" : p.errors.front());
        }
    }
    // Ten relays on at once are too much for a computer's USB port, and
    // too hot for a Nano's regulator on Vin.
    std::vector<ControllerGroup> relays;
    for (const char* pin : {"D2", "D4", "D7", "D8", "D12", "D13", "A0", "A1", "A2", "A3"})
        relays.push_back(relayLoad(pin, {1, 1, 1, 1}, pin));
    ControllerInput many = fourPhases(relays);
    EXPECT_TRUE(mentions(buildProgram(many, ",").errors, "presa USB"));
    many.board = Board::Nano;
    many.feed = BoardFeed::Vin;
    many.supplyVolts = 9;
    EXPECT_TRUE(mentions(buildProgram(many, ",").errors, "Troppo"));
}

// The budget counts an effect by its average and its peak; a PWM group by
// its duty.
TEST(ControllerLimits, EffectsInTheBudget)
{
    ControllerGroup fire = lamp("Fuoco", {0.6, 0.6, 0.6, 0.6}, "D9", OutputLimit::MosfetModule, 0.1);
    fire.effect = Effect::Fire;
    const Program p = buildProgram(fourPhases({fire, lamp("Case", {0.3, 0.3, 0.3, 0.3}, "D10")}), ",");
    ASSERT_TRUE(p.ok());
    const EffectRange r = effectRange(Effect::Fire, 153);
    EXPECT_EQ(r.low, 76);
    EXPECT_EQ(r.high, 229);
    EXPECT_NEAR(r.average, 152, 1);
    EXPECT_NEAR(p.phases[0].peakAmps, 0.1 * 229 / 255 + 0.2 * 77 / 255, 1e-9);
    EXPECT_NEAR(p.phases[0].averageAmps, 0.1 * r.average / 255 + 0.2 * 77 / 255, 1e-9);
    const EffectRange stars = effectRange(Effect::Stars, 200);
    EXPECT_EQ(stars.high, 200);
    EXPECT_EQ(stars.low, 50);
    EXPECT_NEAR(stars.average, (7 * 200 + 50) / 8.0, 1e-9);
    const EffectRange full = effectRange(Effect::Fire, 255);
    EXPECT_EQ(full.high, 255) << "a fire at full brightness flickers below it";
}

TEST(ControllerOutputs, ProposalAssignsPinsByWhatGroupsNeed)
{
    ControllerGroup pump = relayLoad("Pompa", {0, 1, 0, 0}, "");
    pump.driver = OutputLimit::None;
    ControllerGroup fire = lamp("Fuoco", {0, 0, 1, 1}, "");
    fire.effect = Effect::FireTwo;
    ControllerGroup small = lamp("Lucciola", {0, 0, 0, 1}, "", OutputLimit::None, 0.01);
    small.feedVolts = 5;
    ControllerInput in = fourPhases({pump, lamp("Casa 1", {0, 0, 1, 1}, ""), fire, lamp("Casa 2", {0, 0, 1, 1}, ""), small});
    const OutputProposal r = proposeOutputs(in);
    ASSERT_TRUE(r.fits) << r.text;
    EXPECT_EQ(r.pins, (std::vector<std::string>{"D2", "D6", "D3", "D6", "D9"}))
        << "the fire first; the houses, only off or at full, on the PWM pins left, to fade with the scene";
    EXPECT_EQ(r.pins2[2], "D5");
    EXPECT_EQ(r.text, "Uscite proposte per Arduino Uno: 5 gruppi su 5 pin, di cui 4 PWM. I gruppi che si accendono "
                      "allo stesso modo condividono un pin.");
    EXPECT_EQ(r.drivers[0], OutputLimit::Relay);
    EXPECT_EQ(r.drivers[1], OutputLimit::MosfetModule);
    EXPECT_EQ(r.drivers[4], OutputLimit::MicrocontrollerPin) << "10 mA at 5 V: the pin itself";
    for (std::size_t i = 0; i < in.groups.size(); ++i) {
        in.groups[i].pin = r.pins[i];
        in.groups[i].pin2 = r.pins2[i];
        in.groups[i].driver = r.drivers[i];
    }
    EXPECT_TRUE(buildProgram(in, ",").ok()) << buildProgram(in, ",").errors.front();

    // Seven dimmed groups that light differently: the Uno has six PWM pins.
    std::vector<ControllerGroup> seven;
    for (int i = 0; i < 7; ++i)
        seven.push_back(lamp("Casa " + std::to_string(i), {0, 0, 1, 0.1 * (i + 1)}, ""));
    const OutputProposal more = proposeOutputs(fourPhases(seven));
    EXPECT_FALSE(more.fits);
    EXPECT_EQ(more.pwmNeeded, 7);
    EXPECT_EQ(more.better, Board::Mega2560);
    EXPECT_NE(more.text.find("Servono 7 uscite PWM e Arduino Uno ne ha 6"), std::string::npos) << more.text;
    EXPECT_NE(more.text.find("Arduino Mega 2560"), std::string::npos);
    seven.resize(16, seven.back());
    for (std::size_t i = 7; i < 16; ++i)
        seven[i].levels[2] = 0.5 + 0.01 * double(i);
    EXPECT_FALSE(proposeOutputs(fourPhases(seven)).better) << "no board has 16 PWM pins";
}

// A group only ever off or at full, with no effect and no fade of its own,
// needs no PWM: an on/off pin switches it at its moment, a PWM pin still
// fades it with the scene.
TEST(ControllerOutputs, AGroupOffOrAtFullNeedsNoPwm)
{
    ControllerGroup fire = lamp("Fuoco", {1, 1, 1, 1}, "D4");
    fire.effect = Effect::Fire;
    ControllerGroup slow = lamp("Alba", {0, 1, 0, 0}, "D4");
    slow.fadeSeconds = 20;
    struct Row {
        const char* name;
        ControllerGroup group;
        const char* error;    // "" when accepted
        bool warned;          // told that it switches without the scene's fade
        bool pwm;
    };
    const Row rows[] = {
        {"lit always at full, on/off pin", lamp("Stella", {1, 1, 1, 1}, "D4"), "", false, false},
        {"at full where lit, on/off pin", lamp("Case", {0, 0, 1, 1}, "A0"), "", true, false},
        {"at full where lit, PWM pin", lamp("Case", {0, 0, 1, 1}, "D9"), "", false, true},
        {"at 30 %", lamp("Luna", {0, 0, 0, 0.3}, "D4"), "pin PWM", false, false},
        {"with an effect", fire, "pin PWM", false, false},
        {"with its own fade", slow, "pin PWM", false, false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        const Program p = buildProgram(fourPhases({r.group}), ",");
        if (*r.error) {
            EXPECT_TRUE(mentions(p.errors, r.error)) << (p.errors.empty() ? "no error" : p.errors.front());
            continue;
        }
        ASSERT_TRUE(p.ok()) << p.errors.front();
        EXPECT_EQ(mentions(p.warnings, "di colpo"), r.warned);
        ASSERT_EQ(p.channels.size(), 1u);
        const Channel& c = p.channels[0];
        EXPECT_EQ(c.pwm, r.pwm);
        for (std::size_t i = 0; i < p.phases.size(); ++i) {
            const PhaseBudget& phase = p.phases[i];
            const int lit = r.group.levels[i] > 0 ? 255 : 0;
            EXPECT_EQ(dutyAt(p, c, phase.startMs + phase.lengthMs / 2), lit) << phase.name;
            if (!r.pwm) {
                EXPECT_EQ(dutyAt(p, c, phase.startMs), lit) << phase.name << ": switched at once";
            }
        }
    }

    // Proponi uscite gives it an on/off pin when it is lit always, or when
    // the dimmed groups have taken every PWM pin.
    std::vector<ControllerGroup> groups;
    for (int i = 0; i < 6; ++i)
        groups.push_back(lamp("Casa " + std::to_string(i), {0, 0, 1, 0.1 * (i + 1)}, ""));
    groups.push_back(lamp("Stella", {1, 1, 1, 1}, ""));
    groups.push_back(lamp("Pastori", {0, 0, 1, 1}, ""));
    ControllerInput in = fourPhases(groups);
    const OutputProposal r = proposeOutputs(in);
    ASSERT_TRUE(r.fits) << r.text;
    EXPECT_EQ(r.pwmNeeded, 6);
    EXPECT_EQ(r.pins[6], "D2");
    EXPECT_EQ(r.pins[7], "D4");
    for (std::size_t i = 0; i < in.groups.size(); ++i) {
        in.groups[i].pin = r.pins[i];
        in.groups[i].driver = r.drivers[i];
    }
    EXPECT_TRUE(buildProgram(in, ",").ok()) << buildProgram(in, ",").errors.front();
    in.groups.resize(7);
    in.groups.back().levels = {0, 0, 1, 1};
    in.groups.back().pin.clear();
    in.groups.erase(in.groups.begin());
    EXPECT_EQ(proposeOutputs(in).pins.back(), "D11") << "a PWM pin left: it fades with the scene there";
}

// What the phases' texts and the groups' typed seconds and percentages
// become: a typed transition over half the shorter phase is held and said,
// a text that is no number is refused with its field's name.
TEST(ControllerCycle, TypedTimesThatCannotBeUsedAreSaid)
{
    ControllerInput in = fourPhases({});
    in.transitionSeconds = {-1, 200, -1, -1};
    Program p = buildProgram(in, ",");
    ASSERT_TRUE(p.ok());
    EXPECT_TRUE(p.phases[1].held);
    EXPECT_FALSE(p.phases[2].held);
    EXPECT_TRUE(mentions(p.warnings, "La dissolvenza verso «giorno» dura 48 s, non 200 s")) << p.warnings.front();

    ControllerGroup late = lamp("Case", {0, 0, 1, 1}, "D9");
    late.offsetSeconds = NAN;
    ControllerGroup pump = relayLoad("Pompa", {0, 1, 0, 0}, "D2");
    pump.effect = Effect::Events;
    pump.eventFrom = 0.6;
    pump.eventTo = 0.4;
    ControllerGroup badPump = pump;
    badPump.eventTo = 1.5;
    struct Row {
        const char* name;
        std::vector<double> transitions;
        ControllerGroup group;
        const char* error;
        const char* warning;
    };
    const Row rows[] = {
        {"a transition that is no time", {-1, NAN, -1, -1}, lamp("Sole", {0, 1, 0, 0}, "D9"),
         "La dissolvenza verso «giorno» va scritta in secondi", ""},
        {"an offset that is no time", {-1, -1, -1, -1}, late, "il ritardo va scritto in secondi", ""},
        {"an event past the phase", {-1, -1, -1, -1}, badPump, "da 0 a 100 %", ""},
        {"an event that ends before it begins", {-1, -1, -1, -1}, pump, "", "non si accende mai"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        in = fourPhases({r.group});
        in.transitionSeconds = r.transitions;
        p = buildProgram(in, ",");
        EXPECT_EQ(mentions(p.errors, r.error), *r.error != '\0') << (p.errors.empty() ? "" : p.errors.front());
        if (*r.warning) {
            EXPECT_TRUE(mentions(p.warnings, r.warning));
        }
    }
}

TEST(ControllerCycle, DurationsForAPerson)
{
    struct Row {
        std::uint32_t ms;
        const char* text;
    };
    for (const Row& r : {Row{9600, "9,6 s"}, Row{59999, "60 s"}, Row{60000, "1 min"}, Row{96000, "1 min 36 s"},
                         Row{159840, "2 min 40 s"}, Row{3599600, "1 h"}, Row{30240000, "8 h 24 min"}}) {
        SCOPED_TRACE(r.text);
        EXPECT_EQ(durationText(r.ms, ","), r.text);
    }
}

TEST(ControllerOutputs, FromThePlan)
{
    const Plan plan = workedScene(SupplyKind::Adapter);
    const ControllerInput in = controllerInput(plan, computePlan(plan, ","));
    // The controller is lit always and has no output: it is not on the board.
    ASSERT_EQ(in.groups.size(), 5u);
    EXPECT_EQ(in.groups[1].name, "Finestre");
    EXPECT_EQ(in.groups[1].levels, (std::vector<double>{0, 0, 1, 0.3}));
    EXPECT_EQ(in.groups[1].pin, "D5");
    EXPECT_FALSE(in.groups[1].onOff);
    EXPECT_TRUE(in.groups[2].onOff) << "flickering LEDs are switched, never dimmed";
    EXPECT_TRUE(in.groups[4].onOff) << "a relay only switches";
    EXPECT_EQ(in.phaseShares, (std::vector<double>{20, 35, 15, 30}));
}

TEST(ControllerSketch, NamesTheIdeAccepts)
{
    struct Row {
        const char* plan;
        const char* folder;
    };
    for (const Row& r : {Row{"Presepio di Natale", "Presepio_di_Natale"}, Row{"Città   vecchia!", "Citta_vecchia"},
                         Row{"2027", "presepio_2027"}, Row{"", "presepio"}, Row{"«»", "presepio"},
                         Row{"_a", "a"}}) {
        SCOPED_TRACE(r.plan);
        EXPECT_EQ(sketchName(r.plan), r.folder);
    }
    EXPECT_EQ(sketchName(std::string(100, 'x')).size(), 63u);
}

TEST(ControllerSketch, TextABeginnerCanUpload)
{
    ControllerGroup pump = relayLoad("Pompa */ e fontana\n", {0, 1, 0, 0}, "D2");
    ControllerInput in = fourPhases({lamp("Sole", {0.3, 1, 0.3, 0}, "D9"), pump});
    const Program p = buildProgram(in, ",");
    const Sketch s = exportSketch(in, p, "Presepio di Natale");
    ASSERT_EQ(s.error, "");
    EXPECT_EQ(s.folder, "Presepio_di_Natale");
    EXPECT_EQ(s.fileName, "Presepio_di_Natale.ino");
    EXPECT_NE(s.text.find("#ifndef CICLO_SECONDI\n#define CICLO_SECONDI 480\n#endif"), std::string::npos);
    EXPECT_EQ(s.text.find("delay("), std::string::npos);
    EXPECT_NE(s.text.find("millis()"), std::string::npos);
    EXPECT_NE(s.text.find("PROGMEM"), std::string::npos);
    const std::string head = s.text.substr(0, s.text.find("*/") + 2);
    for (const char* words : {"Presepio: Presepio di Natale", "Scheda: Arduino Uno", "D9", "Sole", "modulo MOSFET",
                              "200 mA", "Pompa * / e fontana", "relè", "Massa comune", "Collega A5 a GND"})
        EXPECT_NE(head.find(words), std::string::npos) << words;
    EXPECT_EQ(head.find("*/"), head.size() - 2) << "a name cannot end the comment";
    EXPECT_NE(s.text.find("#define PIN_PROVA A5"), std::string::npos);
}

// The planner's cycle counts a fire by its peak in the phase's current (the
// adapter's sizing) and by its average in the cycle's average (a battery's
// hours); a board fed from the supply adds its own current to every phase.
TEST(ControllerBudget, ThePlannersCycleCountsEffectsAndTheBoard)
{
    Plan plan = exampleScene("12");
    plan.groups.resize(1);
    Group& star = plan.groups[0];
    star.always = false;
    star.phases = litIn({nullptr, nullptr, nullptr, "60"});
    star.output = "D9";
    star.outputLimit = OutputLimit::MosfetModule;
    const PlanResult plain = computePlan(plan, ",");
    const double full = plain.groups[0].current;
    EXPECT_NEAR(plain.cycle.phases[3].current, 0.6 * full, 1e-12) << "no effect: as before";

    star.effect = Effect::Fire;
    const PlanResult fire = computePlan(plan, ",");
    const EffectRange r = effectRange(Effect::Fire, 153);
    EXPECT_NEAR(fire.cycle.phases[3].current, full * r.high / 255, 1e-12);
    EXPECT_NEAR(fire.cycle.averageCurrent, 0.3 * full * r.average / 255, 1e-12);
    EXPECT_EQ(fire.cycle.worst, 3);
    EXPECT_NEAR(plancycle::averageDrawIn(star, 3), r.average / 255, 1e-12) << "the evening's battery, alike";
    Group pump = part("Pompa", GroupKind::FixedLoad, "12", "200");
    pump.always = false;
    pump.phases = litIn({nullptr, "100", nullptr, nullptr});
    pump.effect = Effect::Events;
    pump.eventFromPercent = "25";
    pump.eventToPercent = "75";
    EXPECT_NEAR(plancycle::averageDrawIn(pump, 1), 0.5, 1e-12) << "on for half of the day";

    struct Row {
        const char* name;
        BoardFeed feed;
        double own;  // amperes the board adds to each phase
    };
    const double board = boardInfo(Board::Uno).ownAmps;
    for (const Row& row : {Row{"USB", BoardFeed::Usb, 0}, Row{"Vin", BoardFeed::Vin, board},
                           Row{"step-down", BoardFeed::StepDown, board * 5 / (12 * stepDownEfficiency)}}) {
        SCOPED_TRACE(row.name);
        plan.boardFeed = row.feed;
        const PlanResult fed = computePlan(plan, ",");
        EXPECT_NEAR(fed.cycle.phases[0].current, row.own, 1e-12);
        EXPECT_NEAR(fed.cycle.phases[3].current, full * r.high / 255 + row.own, 1e-12);
    }
}

// The first power-up names each branch's fuse and what the multimeter reads
// on its resistors: a 12 V adapter and 5 white LEDs of 3.2 V, 20 mA.
TEST(ControllerFirstPowerUp, EachBranchWithItsFuseAndTheVoltsOnItsResistors)
{
    Plan plan = exampleScene("12");
    plan.groups.resize(1);
    plan.groups[0].always = false;
    plan.groups[0].phases = litIn({nullptr, nullptr, "100", "40"});
    plan.groups[0].output = "D9";
    plan.groups[0].outputLimit = OutputLimit::MosfetModule;
    const PlanResult result = computePlan(plan, ",");
    const ControllerInput in = controllerInput(plan, result);
    const Program p = buildProgram(in, ",");
    const auto sections = firstPowerUp(plan, result, in, p, ",");
    ASSERT_EQ(sections.size(), 4u);
    EXPECT_EQ(sections[1].title, "Un ramo alla volta");
    ASSERT_EQ(sections[1].table.rows.size(), 1u);
    const std::vector<std::string>& star = sections[1].table.rows[0];
    ASSERT_EQ(star.size(), sections[1].table.columns.size());
    double width = 0;
    for (const PowerUpColumn& c : sections[1].table.columns)
        width += c.share;
    EXPECT_NEAR(width, 1, 1e-9) << "the columns fill the page and no more";
    // The 3-LED and the 2-LED string, a line each.
    const GroupResult& g = result.groups[0];
    ASSERT_EQ(g.kinds.size(), 2u);
    std::string resistors, volts, amps;
    for (const StringResult& k : g.kinds) {
        const std::string gap = resistors.empty() ? "" : "\n";
        resistors += gap + k.chosenText + ", stringhe da " + std::to_string(k.leds) + " LED";
        volts += gap + figures::volts(k.current * k.chosen, ",");
        amps += gap + figures::amperes(k.current, ",");
    }
    const std::string expected[] = {"Stella cometa", "D9", figures::number(*g.fuse.amps, ",") + " A",
                                    figures::amperes(g.current, ","), resistors, volts, amps};
    for (std::size_t i = 0; i < star.size(); ++i)
        EXPECT_EQ(star[i], expected[i]) << sections[1].table.columns[i].title;
    EXPECT_NE(sections[2].lines[0].find("il pin A5 a un pin GND"), std::string::npos);
    EXPECT_NE(sections[2].lines[1].find("D9 «Stella cometa»"), std::string::npos) << "the order of the test";
}

// A group that shares another's pin is measured on that pin, and one
// whose pin the board has not is told to be set right, not to be on the
// supply.
TEST(ControllerFirstPowerUp, ASharedPinAndAWrongOneAreNamed)
{
    Plan plan = exampleScene("12");
    plan.groups.resize(3);
    for (Group& g : plan.groups) {
        g.always = false;
        g.phases = litIn({nullptr, nullptr, "100", "40"});
        g.output = "D9";
        g.outputLimit = OutputLimit::MosfetModule;
    }
    plan.groups[2].output = "D99";
    const PlanResult result = computePlan(plan, ",");
    const ControllerInput in = controllerInput(plan, result);
    const auto sections = firstPowerUp(plan, result, in, buildProgram(in, ","), ",");
    const auto& rows = sections[1].table.rows;
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0][1], "D9");
    EXPECT_EQ(rows[1][1], "D9") << rows[1][0];
    EXPECT_EQ(rows[2][1], "da sistemare") << rows[2][0];
}

}  // namespace
