// The cycle as the planner draws and plays it: the traces against the
// program's own dutyAt, the rows of groups with and without a pin, the
// effects in the preview, and the times and phases it names.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "core/controller/board.h"
#include "core/controller/timeline.h"
#include "tests/core/plan_scene.h"

using namespace controller;

namespace {

ControllerGroup group(std::string name, std::vector<double> levels, std::string pin)
{
    ControllerGroup g;
    g.name = std::move(name);
    g.amps = 0.1;
    g.feedVolts = 12;
    g.levels = std::move(levels);
    g.pin = std::move(pin);
    g.driver = OutputLimit::MosfetModule;
    return g;
}

// Alba 96 s, giorno 168 s, tramonto 72 s, notte 144 s: every kind of row.
ControllerInput everyKind()
{
    ControllerInput in;
    in.phaseNames = {"alba", "giorno", "tramonto", "notte"};
    in.phaseShares = {20, 35, 15, 30};
    in.transitionSeconds = {-1, -1, 20, -1};
    in.groups.push_back(group("Sole", {0.6, 1, 0.3, 0}, "D3"));
    ControllerGroup houses = group("Case", {0, 0, 1, 0.4}, "D5");
    houses.offsetSeconds = 12;
    houses.fadeSeconds = 30;
    in.groups.push_back(houses);
    ControllerGroup fire = group("Fuoco", {0, 0, 0.8, 0.8}, "D6");
    fire.effect = Effect::Fire;
    in.groups.push_back(fire);
    ControllerGroup comet = group("Cometa", {0, 0, 0.2, 1}, "D9");
    comet.effect = Effect::Comet;
    in.groups.push_back(comet);
    ControllerGroup stars = group("Stelle", {0, 0, 0, 0.7}, "D10");
    stars.effect = Effect::Stars;
    in.groups.push_back(stars);
    ControllerGroup pump = group("Pompa", {0, 1, 0, 0}, "D7");
    pump.onOff = pump.load = true;
    pump.driver = OutputLimit::Relay;
    in.groups.push_back(pump);
    ControllerGroup mill = group("Mulino", {1, 1, 0, 0}, "D8");
    mill.effect = Effect::Events;
    mill.eventFrom = 0.25;
    mill.eventTo = 0.5;
    mill.driver = OutputLimit::Relay;
    in.groups.push_back(mill);
    in.groups.push_back(group("Senza pin", {1, 0, 1, 0}, ""));
    return in;
}

int duty(double level) { return int(std::lround(level * 255)); }

// The trace at a moment, drawn as straight lines between its points.
double traced(const std::vector<TracePoint>& trace, double ms)
{
    for (std::size_t i = 1; i < trace.size(); ++i)
        if (trace[i].ms > ms) {
            const TracePoint& a = trace[i - 1];
            const TracePoint& b = trace[i];
            return a.duty + (b.duty - a.duty) * (ms - a.ms) / double(b.ms - a.ms);
        }
    return trace.back().duty;
}

TEST(Timeline, TracesFollowTheProgram)
{
    const ControllerInput in = everyKind();
    const Timeline t = timelineOf(in, ",");
    ASSERT_EQ(t.rows.size(), in.groups.size());
    const Program& p = t.program;
    for (std::size_t r = 0; r < t.rows.size(); ++r) {
        SCOPED_TRACE(t.rows[r].name);
        const Channel& c = t.rows[r].channel;
        const std::vector<TracePoint> trace = traceOf(p, c);
        ASSERT_FALSE(trace.empty());
        EXPECT_EQ(trace.front().ms, 0u);
        EXPECT_EQ(trace.back().ms, p.cycleMs);
        for (std::size_t i = 0; i < trace.size(); ++i) {
            const TracePoint& pt = trace[i];
            // Two points at one moment are a step: the value just before it,
            // then the one from it on; any other point is one or the other
            // (a hold's or a fade's end is the value just before).
            const int now = pt.ms < p.cycleMs ? dutyAt(p, c, pt.ms) : -1;
            const int before = pt.ms > 0 ? dutyAt(p, c, pt.ms - 1) : -1;
            if (i + 1 < trace.size() && trace[i + 1].ms == pt.ms) {
                EXPECT_EQ(pt.duty, before) << "before the step at " << pt.ms << " ms";
            } else if (i > 0 && trace[i - 1].ms == pt.ms) {
                EXPECT_EQ(pt.duty, now) << "after the step at " << pt.ms << " ms";
            } else {
                EXPECT_TRUE(pt.duty == now || pt.duty == before) << pt.duty << " at " << pt.ms << " ms";
            }
            const EffectRange range = effectRange(c.effect, pt.duty);
            EXPECT_EQ(pt.low, range.low);
            EXPECT_EQ(pt.high, range.high);
        }
        for (std::size_t i = 0; i < p.phases.size(); ++i) {
            const PhaseBudget& ph = p.phases[i];
            SCOPED_TRACE(ph.name);
            const std::uint32_t middle = ph.startMs + ph.lengthMs / 2;
            const Step& s = c.steps[i];
            const bool eventOn = !c.pwm && s.length > 0 && middle - ph.startMs >= s.from &&
                                 middle - ph.startMs < s.from + s.length;
            const int atRest = eventOn ? s.during : (c.pwm ? duty(in.groups[r].levels[i]) : s.after);
            EXPECT_EQ(traced(trace, middle), atRest) << "the middle of the phase is at rest";
            if (!c.pwm || s.length == 0 || s.before == s.after)
                continue;
            // Within the fade the trace moves one way only, from before to after.
            const std::uint32_t a = ph.startMs + s.from, b = a + s.length;
            int last = s.before;
            for (const TracePoint& pt : trace) {
                if (pt.ms < a || pt.ms > b)
                    continue;
                if (s.after > s.before) {
                    EXPECT_GE(pt.duty, last) << "at " << pt.ms << " ms";
                } else {
                    EXPECT_LE(pt.duty, last) << "at " << pt.ms << " ms";
                }
                last = pt.duty;
            }
            EXPECT_EQ(last, s.after);
        }
    }
}

TEST(Timeline, ARowWithoutAPinPlaysAsItWouldWithOne)
{
    ControllerInput in = everyKind();
    ControllerInput pinned = in;
    pinned.groups.back().pin = "D11";
    const Timeline without = timelineOf(in, ",");
    const Timeline with = timelineOf(pinned, ",");
    const TimelineRow& a = without.rows.back();
    const TimelineRow& b = with.rows.back();
    EXPECT_EQ(a.outputs, "");
    EXPECT_EQ(b.outputs, "D11");
    ASSERT_EQ(a.channel.steps.size(), b.channel.steps.size());
    for (std::size_t i = 0; i < a.channel.steps.size(); ++i) {
        EXPECT_EQ(a.channel.steps[i].after, b.channel.steps[i].after);
        EXPECT_EQ(a.channel.steps[i].length, b.channel.steps[i].length);
    }
    // A pinned row plays what the sketch stores for its pin.
    const auto driven = std::find_if(with.program.channels.begin(), with.program.channels.end(),
                                     [](const Channel& c) { return c.pin.label == "D11"; });
    ASSERT_NE(driven, with.program.channels.end());
    for (std::uint32_t ms = 0; ms < with.program.cycleMs; ms += 997)
        ASSERT_EQ(dutyAt(with.program, b.channel, ms), dutyAt(with.program, *driven, ms)) << ms;
}

TEST(Timeline, RowsOfAPlanKeepItsGroupsNamesAndPins)
{
    Plan plan = exampleScene("12");
    plan.groups[1].name = " ";
    for (Group& g : plan.groups) {
        g.always = false;
        g.phases = litIn({nullptr, "100", nullptr, "50"});
    }
    plan.groups.push_back({"Lanterne", LedColour::Giallo, "", "10", "2", ""});
    plan.groups[0].output = "D9";
    plan.groups[2].effect = Effect::FireTwo;
    plan.groups[2].output = "D5";
    plan.groups[2].output2 = "D6";
    for (Group& g : plan.groups)
        g.outputLimit = OutputLimit::MosfetModule;
    const PlanResult result = computePlan(plan, ",");
    const Timeline t = timelineOf(plan, result, ",");
    ASSERT_EQ(t.rows.size(), plan.groups.size() - 1) << "the lanterns are lit always, on no output";
    ASSERT_EQ(t.alwaysLit.size(), 1u);
    EXPECT_EQ(t.alwaysLit[0].name, "Lanterne");
    EXPECT_EQ(t.alwaysLit[0].planGroup, 5);
    EXPECT_EQ(t.rows[0].name, "Stella cometa");
    EXPECT_EQ(t.rows[0].outputs, "D9");
    EXPECT_EQ(t.rows[0].planGroup, 0);
    EXPECT_EQ(t.rows[1].name, "Gruppo 2");
    EXPECT_EQ(t.rows[2].outputs, "D5 + D6");
    EXPECT_EQ(t.rows[2].effect, effectInfo(Effect::FireTwo).name);
    EXPECT_EQ(t.rows[4].planGroup, 4);
    ASSERT_EQ(t.phases.size(), 4u);
    EXPECT_EQ(t.phases[0].startText, "0:00");
    EXPECT_EQ(t.cycleText, "8:00");
}

TEST(Timeline, EffectsPlayWithinTheirRange)
{
    const Timeline t = timelineOf(everyKind(), ",");
    struct Row {
        const char* name;
        std::size_t row;
        std::size_t phase;
        double lowShare;  // of the steps at the range's low end, about
    };
    const Row rows[] = {
        {"fire", 2, 3, -1},
        {"stars", 4, 3, 1.0 / starChance},
        {"comet, no flicker", 3, 3, -1},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        const Program& p = t.program;
        const Channel& c = t.rows[r.row].channel;
        const std::uint32_t middle = p.phases[r.phase].startMs + p.phases[r.phase].lengthMs / 2;
        const int d = dutyAt(p, c, middle);
        ASSERT_GT(d, 0);
        const EffectRange range = effectRange(c.effect, d);
        double sum = 0;
        int low = 0;
        const int steps = 4000;
        for (int k = 0; k < steps; ++k) {
            const int light = lightAt(p, c, middle, std::uint64_t(k) * 50, 7);
            ASSERT_GE(light, range.low);
            ASSERT_LE(light, range.high);
            sum += light;
            low += light == range.low;
        }
        EXPECT_NEAR(sum / steps, range.average, range.high * 0.05) << "its average, as the budget counts it";
        if (r.lowShare > 0) {
            EXPECT_NEAR(double(low) / steps, r.lowShare, 0.03);
        }
    }
    // Two fires with their own seeds flicker apart.
    const Channel& fire = t.rows[2].channel;
    const std::uint32_t night = t.program.phases[3].startMs + 60000;
    int differ = 0;
    for (int k = 0; k < 100; ++k)
        differ += lightAt(t.program, fire, night, k * 100, 1) != lightAt(t.program, fire, night, k * 100, 2);
    EXPECT_GT(differ, 50);
}

TEST(Timeline, NamesTheTimeAndThePhase)
{
    struct Clock {
        std::uint32_t ms;
        const char* text;
    };
    for (const Clock& c : {Clock{0, "0:00"}, Clock{96000, "1:36"}, Clock{59999, "1:00"}, Clock{5400000, "90:00"},
                           Clock{9400, "0:09"}}) {
        SCOPED_TRACE(c.ms);
        EXPECT_EQ(clockText(c.ms), c.text);
    }
    const Timeline t = timelineOf(everyKind(), ",");
    EXPECT_EQ(restText(t, t.rows[0], ","), "alba 60 %, giorno 100 %, tramonto 30 %, notte spento");
    EXPECT_EQ(restText(t, t.rows[5], ","), "alba spento, giorno acceso, tramonto spento, notte spento");
    // The mill turns from a quarter to half of each phase it is lit in: off by midday.
    const std::uint32_t day = t.program.phases[1].startMs + t.program.phases[1].lengthMs / 2;
    EXPECT_EQ(litText(t, day, ","), "Accesi: Sole 100 %, Pompa. Spenti: Case, Fuoco, Cometa, Stelle, Mulino, Senza pin.");
    const std::uint32_t sunset = t.program.phases[2].startMs;
    struct Moment {
        std::uint32_t ms;
        std::size_t index;
        const char* text;
    };
    const Moment moments[] = {
        {0, 0, "alba, in dissolvenza da notte"},
        {sunset + 5000, 2, "tramonto, in dissolvenza da giorno"},
        {sunset + 20000, 2, "tramonto"},
        {t.program.cycleMs + sunset + 30000, 2, "tramonto"},
    };
    for (const Moment& m : moments) {
        SCOPED_TRACE(m.text);
        const PhaseNow now = phaseNow(t.program, m.ms);
        EXPECT_EQ(now.index, m.index);
        EXPECT_EQ(now.text, m.text);
    }
}

}  // namespace
