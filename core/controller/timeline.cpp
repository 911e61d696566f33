#include "core/controller/timeline.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "core/controller/board.h"
#include "core/shared/figures.h"
#include "core/shared/plan_text.h"

namespace controller {

namespace {

Timeline build(const ControllerInput& in, std::string_view sep)
{
    Timeline t;
    t.program = buildProgram(in, sep);
    const Program& p = t.program;
    for (const PhaseBudget& ph : p.phases)
        t.phases.push_back({ph.name, ph.startMs, ph.lengthMs, ph.transitionMs, clockText(ph.startMs)});
    t.cycleText = clockText(p.cycleMs);
    for (std::size_t gi = 0; gi < in.groups.size(); ++gi) {
        const ControllerGroup& g = in.groups[gi];
        const EffectInfo& effect = effectInfo(g.effect);
        TimelineRow row;
        row.planGroup = g.planGroup;
        const std::string_view name = plantext::trimmed(g.name);
        const int number = (g.planGroup >= 0 ? g.planGroup : static_cast<int>(gi)) + 1;
        row.name = name.empty() ? "Gruppo " + std::to_string(number) : std::string(name);
        if (g.effect != Effect::None)
            row.effect = effect.name;
        Channel& c = row.channel;
        c.group = static_cast<int>(gi);
        // Played as its first output plays it; without one, as a PWM pin would.
        const Channel* first = nullptr;
        for (const Channel& driven : p.channels)
            if (driven.group == c.group) {
                if (!first)
                    first = &driven;
                row.outputs += (row.outputs.empty() ? "" : " + ") + std::string(driven.pin.label);
            }
        if (first) {
            c = *first;
            c.amps = g.amps;
        } else {
            const bool switched = g.onOff || effect.onOff;
            c.pwm = !switched;
            c.effect = g.effect;
            c.driver = g.driver;
            c.amps = g.amps;
            c.steps = stepsOf(g, switched, p);
        }
        t.rows.push_back(std::move(row));
    }
    return t;
}

// Every effect's range at every duty, worked out once: a fire's averages
// its 256 steps, too many to redo for each point of 500 rows.
const EffectRange& rangeOf(Effect effect, int duty)
{
    constexpr auto kinds = std::size_t(Effect::Last) + 1;
    static const auto table = [] {
        std::array<std::array<EffectRange, 256>, kinds> t{};
        for (std::size_t e = 0; e < kinds; ++e)
            for (int d = 0; d < 256; ++d)
                t[e][std::size_t(d)] = effectRange(static_cast<Effect>(e), d);
        return t;
    }();
    return table[std::size_t(effect)][std::size_t(std::clamp(duty, 0, 255))];
}

std::uint32_t mixed(std::uint32_t seed, std::uint64_t slot)
{
    std::uint64_t x = slot * 0x9E3779B97F4A7C15ULL + seed;
    x ^= x >> 30;
    x *= 0xBF58476D1CE4E5B9ULL;
    x ^= x >> 27;
    x *= 0x94D049BB133111EBULL;
    x ^= x >> 31;
    return static_cast<std::uint32_t>(x);
}

}  // namespace

Timeline timelineOf(const ControllerInput& input, std::string_view sep) { return build(input, sep); }

Timeline timelineOf(const Plan& plan, const PlanResult& result, std::string_view sep)
{
    Timeline t = build(controllerInput(plan, result), sep);
    for (std::size_t i = 0; i < plan.groups.size() && i < result.groups.size(); ++i) {
        const Group& g = plan.groups[i];
        if (g.always && plantext::trimmed(g.output).empty() && result.groups[i].possible()) {
            const std::string_view name = plantext::trimmed(g.name);
            t.alwaysLit.push_back({static_cast<int>(i), name.empty() ? "Gruppo " + std::to_string(i + 1) : std::string(name)});
        }
    }
    return t;
}

std::string clockText(std::uint32_t ms)
{
    const std::uint32_t seconds = (ms + 500) / 1000;
    const std::uint32_t s = seconds % 60;
    return std::to_string(seconds / 60) + (s < 10 ? ":0" : ":") + std::to_string(s);
}

std::vector<TracePoint> traceOf(const Program& p, const Channel& c)
{
    std::vector<TracePoint> points;
    points.reserve(p.phases.size() * 8);
    const auto add = [&](std::uint32_t ms, int duty) {
        if (!points.empty() && points.back().ms == ms && points.back().duty == duty)
            return;
        // A hold's inner points say nothing: the line goes straight on.
        if (points.size() >= 2 && points.back().duty == duty && points[points.size() - 2].duty == duty &&
            points[points.size() - 2].ms < points.back().ms)
            points.pop_back();
        const EffectRange& r = rangeOf(c.effect, duty);
        points.push_back({ms, duty, r.low, r.high});
    };
    const double cycle = std::max<std::uint32_t>(1, p.cycleMs);
    for (std::size_t i = 0; i < p.phases.size() && i < c.steps.size(); ++i) {
        const std::uint32_t start = p.phases[i].startMs, length = p.phases[i].lengthMs;
        if (length == 0)
            continue;
        const Step& s = c.steps[i];
        const std::uint32_t from = std::min(s.from, length);
        const std::uint32_t to = static_cast<std::uint32_t>(std::min<std::uint64_t>(std::uint64_t(s.from) + s.length, length));
        const std::uint32_t bounds[] = {0, from, to, length};
        for (int k = 0; k < 3; ++k) {
            const std::uint32_t a = start + bounds[k], b = start + bounds[k + 1];
            if (b <= a)
                continue;
            const bool fades = k == 1 && c.pwm && s.before != s.after;
            // Some sixty points over a whole cycle's width, never fewer than four.
            const int samples = fades ? std::clamp(int((b - a) / cycle * 64), 4, 48) : 1;
            for (int j = 0; j < samples; ++j) {
                const std::uint32_t at = a + static_cast<std::uint32_t>(std::uint64_t(b - a) * j / samples);
                add(at, dutyAt(p, c, at));
            }
            add(b, dutyAt(p, c, b - 1));
        }
    }
    return points;
}

PhaseNow phaseNow(const Program& p, std::uint32_t ms)
{
    PhaseNow now;
    if (p.phases.empty())
        return now;
    const std::uint32_t t = p.cycleMs ? ms % p.cycleMs : 0;
    now.index = phaseAt(p, t);
    const PhaseBudget& phase = p.phases[now.index];
    now.text = phase.name;
    const std::size_t n = p.phases.size();
    now.fading = n > 1 && t - phase.startMs < phase.transitionMs;
    if (now.fading)
        now.text += ", in dissolvenza da " + p.phases[(now.index + n - 1) % n].name;
    return now;
}

// As the sketch plays them (see effectRange): a fire's step takes a random
// share of its range, a star's drops to a quarter once in starChance; each
// step lasts the sketch's average step.
int lightAt(const Program& p, const Channel& c, std::uint64_t cycleMs, std::uint64_t wallMs, std::uint32_t seed)
{
    const int duty = dutyAt(p, c, cycleMs);
    switch (effectInfo(c.effect).code) {
    case 1: {
        const std::uint32_t r = mixed(seed, wallMs / (fireStepMs + fireStepSpreadMs / 2));
        const int low = duty / 2, high = std::min(255, duty + duty / 2);
        return low + (high - low) * int(r & 0xFF) / 255;
    }
    case 2: {
        const std::uint32_t r = mixed(seed, wallMs / (starStepMs + starStepSpreadMs / 2));
        return (r >> 8) % starChance == 0 ? duty / 4 : duty;
    }
    default:
        return duty;
    }
}

std::string levelText(const Channel& c, int duty, std::string_view sep)
{
    if (duty <= 0)
        return "spento";
    if (!c.pwm)
        return "acceso";
    return figures::percentage(std::round(duty * 100 / 255.0), sep);
}

std::string restText(const Timeline& t, const TimelineRow& row, std::string_view sep)
{
    std::string text;
    for (std::size_t i = 0; i < t.phases.size() && i < row.channel.steps.size(); ++i) {
        const Step& s = row.channel.steps[i];
        const int duty = row.channel.pwm ? s.after : std::max(s.during, s.after);
        text += (i ? ", " : "") + t.phases[i].name + " " + levelText(row.channel, duty, sep);
    }
    return text;
}

std::string litText(const Timeline& t, std::uint32_t ms, std::string_view sep)
{
    std::string lit, off;
    for (const TimelineRow& r : t.rows) {
        const int duty = dutyAt(t.program, r.channel, ms);
        std::string& list = duty > 0 ? lit : off;
        list += (list.empty() ? "" : ", ") + r.name + (duty > 0 && r.channel.pwm ? " " + levelText(r.channel, duty, sep) : "");
    }
    for (const Timeline::AlwaysLit& a : t.alwaysLit)
        lit += (lit.empty() ? "" : ", ") + a.name;
    std::string text = "Accesi: " + (lit.empty() ? std::string("nessuno") : lit) + ".";
    if (!off.empty())
        text += " Spenti: " + off + ".";
    return text;
}

}  // namespace controller
