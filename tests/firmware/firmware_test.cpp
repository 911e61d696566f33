// Exported sketches built for each board's chip and run in simavr: what the
// pins do, sampled every millisecond, against the controller's timeline.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numeric>

#include "core/controller/outputs.h"
#include "core/controller/program.h"
#include "core/controller/sketch.h"
#include "core/planner/plan.h"
#include "core/planner/plan_result.h"
#include "testsupport/controllerplans.h"
#include "tests/firmware/avr_build.h"
#include "tests/firmware/simulation.h"

using namespace controller;

namespace {

struct BoardCase {
    const char* name;
    Board board;
};

std::string caseName(const testing::TestParamInfo<BoardCase>& info) { return info.param.name; }
[[maybe_unused]] void PrintTo(const BoardCase& c, std::ostream* os) { *os << c.name; }

const BoardCase boardCases[] = {{"Uno", Board::Uno}, {"Nano", Board::Nano}, {"Mega", Board::Mega2560}};

// PWM pins of each kind of the board's timers (8-bit fast, 8-bit and
// 16-bit phase-correct), and two on/off ones. On the ATmega328P simavr
// wakes a sleeping chip every few cycles while timer 2's channel B drives
// D3, several times slower, so only the test of the whole timeline uses
// that channel (and D9, the same channel, on a Mega).
struct Pins {
    const char* pwm[4];
    const char* plain[2];
};
Pins pinsOf(Board board, bool everyTimer = false)
{
    if (board == Board::Mega2560)
        return {{"D4", everyTimer ? "D9" : "D10", "D11", "D44"}, {"D22", "A8"}};
    return {{"D5", everyTimer ? "D3" : "D6", "D9", "D11"}, {"D2", "A0"}};
}

ControllerGroup dimmed(std::string name, std::vector<double> levels, const char* pin)
{
    ControllerGroup g;
    g.name = std::move(name);
    g.amps = 0.3;
    g.feedVolts = 12;
    g.levels = std::move(levels);
    g.pin = pin;
    g.driver = OutputLimit::MosfetModule;
    return g;
}

ControllerGroup relay(std::string name, std::vector<double> levels, const char* pin)
{
    ControllerGroup g = dimmed(std::move(name), std::move(levels), pin);
    g.onOff = g.load = true;
    g.driver = OutputLimit::Relay;
    return g;
}

ControllerInput phasesOf(Board board)
{
    ControllerInput in;
    in.name = "Presepio di prova";
    in.board = board;
    in.phaseNames = {"alba", "giorno", "tramonto", "notte"};
    in.phaseShares = {20, 35, 15, 30};
    in.transitionSeconds = {-1, -1, 30, -1};
    return in;
}

// A scene of four phases on 8 minutes: the sun, the windows one after the
// other and slower, the comet, the hut dimmed low on a fast timer, a pump's
// event in the day and a mill that starts late.
ControllerInput scene(Board board, bool everyTimer = false)
{
    const Pins pins = pinsOf(board, everyTimer);
    ControllerInput in = phasesOf(board);
    in.groups.push_back(dimmed("Sole", {0.3, 1, 0.3, 0}, pins.pwm[2]));
    ControllerGroup windows = dimmed("Finestre", {0, 0, 1, 0.3}, pins.pwm[3]);
    windows.offsetSeconds = 20;
    windows.fadeSeconds = 40;
    in.groups.push_back(windows);
    ControllerGroup comet = dimmed("Stella cometa", {0, 0, 0.5, 1}, pins.pwm[1]);
    comet.effect = Effect::Comet;
    in.groups.push_back(comet);
    in.groups.push_back(dimmed("Capanna", {0.1, 0, 0.6, 0.02}, pins.pwm[0]));
    ControllerGroup pump = relay("Pompa", {0, 1, 0, 0}, pins.plain[0]);
    pump.effect = Effect::Events;
    pump.eventFrom = 0.25;
    pump.eventTo = 0.75;
    in.groups.push_back(pump);
    ControllerGroup mill = relay("Mulino", {0, 1, 1, 0}, pins.plain[1]);
    mill.offsetSeconds = 10;
    in.groups.push_back(mill);
    return in;
}

// Every output sampled once a millisecond of simulated time.
struct Trace {
    std::vector<std::vector<float>> duty;  // [sample][channel]
};

Trace record(Simulation& sim, const Program& p, double seconds)
{
    Trace t;
    const auto samples = static_cast<std::size_t>(seconds * 1000);
    t.duty.reserve(samples);
    for (std::size_t ms = 0; ms < samples; ++ms) {
        EXPECT_TRUE(sim.runTo(ms / 1000.0)) << "the chip stopped at " << ms << " ms";
        std::vector<float> row;
        for (const Channel& c : p.channels)
            row.push_back(static_cast<float>(sim.duty(c.pin.number)));
        t.duty.push_back(std::move(row));
    }
    return t;
}

struct Built {
    Program program;
    FirmwareBuild build;
};

Built built(const ControllerInput& in, const std::string& work, std::optional<int> cycleSeconds)
{
    Built b{buildProgram(in, ","), {}};
    const Sketch sketch = exportSketch(in, b.program, in.name);
    EXPECT_EQ(sketch.error, "");
    b.build = buildSketch(sketch, in.board, work, cycleSeconds);
    EXPECT_TRUE(b.build.ok) << b.build.log;
    return b;
}

constexpr int shortCycle = 12;  // seconds: the 8 minutes forty times faster
// The sketch reads millis() once a round of its loop; a sample may see the
// moment a few milliseconds late.
constexpr std::uint32_t lagMs = 4;

class Firmware : public testing::TestWithParam<BoardCase> {};

TEST_P(Firmware, FollowsTheTimelineThroughTheCycle)
{
    const ControllerInput in = scene(GetParam().board, true);
    const Built b = built(in, std::string("scene-") + GetParam().name, shortCycle);
    ASSERT_TRUE(b.build.ok);
    Simulation sim(b.build.elf, in.board);
    ASSERT_TRUE(sim.loaded());
    const Program p = scaledTo(b.program, shortCycle * 1000);
    const Trace trace = record(sim, p, shortCycle * 1.25);
    auto expected = [&](const Channel& c, std::uint32_t ms) { return dutyAt(p, c, ms); };

    for (std::size_t ch = 0; ch < p.channels.size(); ++ch) {
        const Channel& c = p.channels[ch];
        SCOPED_TRACE(std::string(c.pin.label) + " " + in.groups[c.group].name);
        // From power-up on, every sample is what the timeline says a few
        // milliseconds earlier; fast PWM is off by less than 1/255.
        int wrong = 0;
        for (std::uint32_t ms = lagMs; ms < trace.duty.size() && wrong < 5; ++ms) {
            int low = 255, high = 0;
            for (std::uint32_t back = 0; back <= lagMs; ++back) {
                low = std::min(low, expected(c, ms - back));
                high = std::max(high, expected(c, ms - back));
            }
            const double got = trace.duty[ms][ch];
            if (got < (low - 1) / 255.0 || got > (high + 1) / 255.0) {
                ADD_FAILURE() << "at " << ms << " ms: " << got * 255 << ", the timeline " << low << "-" << high;
                ++wrong;
            }
        }
        // At the middle of each phase, at rest: its level within 1/255.
        for (const PhaseBudget& ph : p.phases) {
            const std::uint32_t middle = ph.startMs + ph.lengthMs / 2;
            const int level = dutyAt(p, c, ph.startMs + ph.lengthMs / 2);
            EXPECT_NEAR(trace.duty[middle][ch], level / 255.0, 1 / 255.0) << ph.name;
        }
    }
}

TEST_P(Firmware, FadesMoveOneWayAndRelaysSwitchOnTime)
{
    const ControllerInput in = scene(GetParam().board);
    const Built b = built(in, std::string("fades-") + GetParam().name, shortCycle);
    ASSERT_TRUE(b.build.ok);
    Simulation sim(b.build.elf, in.board);
    const Program p = scaledTo(b.program, shortCycle * 1000);
    const Trace trace = record(sim, p, shortCycle);
    int fades = 0, switches = 0;
    for (std::size_t ch = 0; ch < p.channels.size(); ++ch) {
        const Channel& c = p.channels[ch];
        SCOPED_TRACE(std::string(c.pin.label) + " " + in.groups[c.group].name);
        for (std::size_t i = 0; i < p.phases.size(); ++i) {
            const Step& s = c.steps[i];
            const std::uint32_t from = p.phases[i].startMs + s.from, to = from + s.length;
            if (!c.pwm || s.before == s.after || to <= from + 2)
                continue;
            ++fades;
            const double way = s.after > s.before ? 1 : -1;
            for (std::uint32_t ms = std::max(from, lagMs) + 1; ms <= to + lagMs; ++ms)
                ASSERT_GE((trace.duty[ms][ch] - trace.duty[ms - 1][ch]) * way, 0)
                    << "the fade into " << p.phases[i].name << " turns back at " << ms << " ms";
            EXPECT_NEAR(trace.duty[to + lagMs][ch], s.after / 255.0, 1 / 255.0);
        }
        if (c.pwm)
            continue;
        // Each moment the timeline switches, the pin follows within 10 ms.
        for (std::uint32_t ms = 1; ms + 10 < trace.duty.size(); ++ms) {
            const int was = dutyAt(p, c, ms - 1), now = dutyAt(p, c, ms);
            if (was == now)
                continue;
            ++switches;
            bool followed = false;
            for (std::uint32_t late = 0; late <= 10 && !followed; ++late)
                followed = trace.duty[ms + late][ch] == (now ? 1.0f : 0.0f);
            EXPECT_TRUE(followed) << "switching to " << now << " at " << ms << " ms";
        }
    }
    EXPECT_GE(fades, 6);
    EXPECT_GE(switches, 4);
}

// A fire on two outputs and twinkling stars, lit all the cycle at 60 and
// 80 %: every sample within the effect's range, the average near its own.
TEST_P(Firmware, FireAndStarsStayWithinTheirRangeAndAverage)
{
    const Pins pins = pinsOf(GetParam().board);
    ControllerInput in;
    in.name = "Fuoco";
    in.board = GetParam().board;
    in.cycleMinutes = 1;
    in.phaseNames = {"sera"};
    in.phaseShares = {100};
    ControllerGroup fire = dimmed("Fuoco", {0.6}, pins.pwm[0]);
    fire.effect = Effect::FireTwo;
    fire.pin2 = pins.pwm[2];
    ControllerGroup stars = dimmed("Stelle", {0.8}, pins.pwm[1]);
    stars.effect = Effect::Stars;
    in.groups = {fire, stars};
    const Built b = built(in, std::string("fire-") + GetParam().name, 20);
    ASSERT_TRUE(b.build.ok);
    Simulation sim(b.build.elf, in.board);
    const Trace trace = record(sim, b.program, 20);
    ASSERT_EQ(b.program.channels.size(), 3u);
    std::vector<double> first, second;
    for (std::size_t ch = 0; ch < 3; ++ch) {
        const Channel& c = b.program.channels[ch];
        SCOPED_TRACE(c.pin.label);
        const EffectRange r = effectRange(c.effect, c.steps[0].after);
        double sum = 0;
        for (std::size_t ms = lagMs; ms < trace.duty.size(); ++ms) {
            ASSERT_GE(trace.duty[ms][ch] * 255, r.low - 1) << ms << " ms";
            ASSERT_LE(trace.duty[ms][ch] * 255, r.high + 1) << ms << " ms";
            sum += trace.duty[ms][ch] * 255;
        }
        EXPECT_NEAR(sum / (trace.duty.size() - lagMs), r.average, 10);
    }
    // The fire's two outputs flicker each on its own.
    int apart = 0;
    for (const auto& row : trace.duty)
        apart += row[0] != row[1];
    EXPECT_GT(apart, int(trace.duty.size()) / 2);
}

// With the test pin held to ground at power-up, each output lights alone
// for three seconds, in the program's order, and the cycle does not run.
TEST_P(Firmware, TestModeLightsEachOutputAloneForThreeSeconds)
{
    const ControllerInput in = scene(GetParam().board);
    const Built b = built(in, std::string("test-") + GetParam().name, shortCycle);
    ASSERT_TRUE(b.build.ok);
    ASSERT_TRUE(b.program.testPin);
    Simulation sim(b.build.elf, in.board, b.program.testPin->number);
    const std::size_t n = b.program.channels.size();
    for (std::size_t turn = 0; turn < n + 1; ++turn) {
        for (double at : {0.1, 2.9}) {
            ASSERT_TRUE(sim.runTo(3.0 * turn + at));
            for (std::size_t ch = 0; ch < n; ++ch)
                EXPECT_EQ(sim.duty(b.program.channels[ch].pin.number), ch == turn % n ? 1 : 0)
                    << "turn " << turn << " at " << sim.seconds() << " s, " << b.program.channels[ch].pin.label;
        }
    }
}

// The largest plan each board can run builds without a warning and fits its
// flash and its RAM, with room left for the stack.
TEST_P(Firmware, LargestPlanFitsTheChip)
{
    const ControllerInput in = largestInput(GetParam().board);
    const Program p = buildProgram(in, ",");
    ASSERT_TRUE(p.ok()) << p.errors.front();
    const Sketch sketch = exportSketch(in, p, in.name);
    const FirmwareBuild b = buildSketch(sketch, in.board, std::string("largest-") + GetParam().name);
    ASSERT_TRUE(b.ok) << b.log;
    EXPECT_EQ(b.log.find("warning"), std::string::npos) << b.log;
    const BoardInfo& board = boardInfo(in.board);
    EXPECT_LE(b.flash, board.flashBytes);
    EXPECT_LE(b.ram, board.ramBytes - 512) << "too little RAM left for the stack";
    // And it runs: a second in, every output is where the timeline puts it.
    Simulation sim(b.elf, in.board);
    ASSERT_TRUE(sim.runTo(1.0));
    for (const Channel& c : p.channels) {
        if (effectInfo(c.effect).code == 0) {
            EXPECT_NEAR(sim.duty(c.pin.number), dutyAt(p, c, 1000) / 255.0, 2 / 255.0) << c.pin.label;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Boards, Firmware, testing::ValuesIn(boardCases), caseName);

// Plans of every kind of group, with one, four or twelve phases, every
// effect and every board: the planner proposes their outputs, and each
// sketch compiles.
Plan generatedPlan(int seed, std::size_t phases)
{
    Plan plan;
    plan.supply = {SupplyKind::Adapter, "12", "", ""};
    plan.phases.clear();
    for (std::size_t i = 0; i < phases; ++i)
        plan.phases.push_back({"fase " + std::to_string(i + 1), std::to_string(100 / phases)});
    auto add = [&](Group g) {
        g.always = false;
        for (std::size_t i = 0; i < phases; ++i)
            g.phases.push_back({(i + plan.groups.size() + seed) % 3 != 0, std::to_string(20 + 40 * ((i + seed) % 3))});
        plan.groups.push_back(std::move(g));
    };
    add({"Stelle", LedColour::Bianco, "", "20", "6", ""});
    add({"Capanna", LedColour::BiancoCaldo, "", "15", "3", ""});
    Group strip;
    strip.name = "Cielo";
    strip.kind = GroupKind::Strip;
    strip.ratedVoltage = "12";
    strip.currentMa = "20";
    strip.lengthCm = "50";
    strip.segmentCm = "5";
    add(strip);
    Group wired;
    wired.name = "Angelo";
    wired.kind = GroupKind::PreWired;
    wired.ratedVoltage = "12";
    wired.currentMa = "10";
    wired.count = "3";
    add(wired);
    Group flicker;
    flicker.name = "Fuochi";
    flicker.kind = GroupKind::Flicker;
    flicker.ratedVoltage = "12";
    flicker.currentMa = "20";
    flicker.count = "2";
    add(flicker);
    Group pump;
    pump.name = "Pompa";
    pump.kind = GroupKind::FixedLoad;
    pump.ratedVoltage = "12";
    pump.currentMa = "200";
    add(pump);
    for (int i = 0; i < seed % 4; ++i)
        add({"Finestre " + std::to_string(i + 1), LedColour::Giallo, "", "20", "4", ""});
    return plan;
}

TEST(FirmwareGenerated, EveryPlanExportsASketchThatCompiles)
{
    static constexpr Effect dimmedEffects[] = {Effect::None, Effect::Fire, Effect::FireTwo, Effect::Stars, Effect::Comet};
    int seed = 0;
    for (const BoardCase& board : boardCases)
        for (std::size_t phases : {1u, 4u, 12u}) {
            ++seed;
            Plan plan = generatedPlan(seed, phases);
            plan.board = board.board;
            int k = seed;
            for (Group& g : plan.groups) {
                if (g.kind == GroupKind::FixedLoad) {
                    g.effect = Effect::Events;
                    g.eventFromPercent = "30";
                    g.eventToPercent = "70";
                } else if (g.kind != GroupKind::Flicker) {
                    g.effect = dimmedEffects[k++ % 5];
                    g.offsetSeconds = k % 2 ? "4" : "";
                }
            }
            ControllerInput in = controllerInput(plan, computePlan(plan, ","));
            in.name = "Generato " + std::to_string(seed);
            OutputProposal proposal = proposeOutputs(in);
            if (!proposal.fits) {
                // Told so, with the board that would do: take it.
                ASSERT_TRUE(proposal.better) << proposal.text;
                in.board = *proposal.better;
                proposal = proposeOutputs(in);
                ASSERT_TRUE(proposal.fits) << proposal.text;
            }
            for (std::size_t i = 0; i < in.groups.size(); ++i) {
                in.groups[i].pin = proposal.pins[i];
                in.groups[i].pin2 = proposal.pins2[i];
                in.groups[i].driver = proposal.drivers[i];
            }
            const std::string name = std::string(board.name) + " " + std::to_string(phases) + " phases";
            SCOPED_TRACE(name);
            const Program p = buildProgram(in, ",");
            ASSERT_TRUE(p.ok()) << p.errors.front();
            const FirmwareBuild b = buildSketch(exportSketch(in, p, in.name), in.board, "generated-" + std::to_string(seed));
            EXPECT_TRUE(b.ok) << b.log;
            EXPECT_LE(b.flash, boardInfo(in.board).flashBytes);
        }
}

}  // namespace
