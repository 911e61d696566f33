#include "core/controller/program.h"

#include <algorithm>
#include <cmath>

#include "core/planner/plan_cycle.h"
#include "core/shared/figures.h"
#include "core/shared/plan_text.h"

namespace controller {

using figures::amperes;
using plantext::quoted;

namespace {

std::string groupName(const ControllerGroup& g, std::size_t index)
{
    const std::string_view name = plantext::trimmed(g.name);
    return name.empty() ? "Il gruppo " + std::to_string(index + 1) : quoted(name);
}

std::uint8_t toDuty(double level)
{
    if (!std::isfinite(level) || level <= 0)
        return 0;
    return static_cast<std::uint8_t>(std::lround(std::min(level, 1.0) * 255));
}

std::uint8_t dutyIn(const ControllerGroup& g, std::size_t phase)
{
    return toDuty(phase < g.levels.size() ? g.levels[phase] : 0);
}

// A moment in milliseconds, for a person: "24 s", "9,6 s".
std::string seconds(std::uint32_t ms, std::string_view sep) { return figures::number(ms / 1000.0, sep) + " s"; }

std::uint32_t toMs(double seconds)
{
    if (!std::isfinite(seconds) || seconds <= 0)
        return 0;
    return static_cast<std::uint32_t>(std::llround(std::min(seconds, 1e7) * 1000));
}

// The phases' starts and lengths: the shares divided by their total (equal
// when they add up to nothing), rounded where they add up, so that the last
// phase ends exactly with the cycle.
void fillPhases(const ControllerInput& in, Program& p)
{
    const std::size_t n = std::max<std::size_t>(1, in.phaseShares.size());
    std::vector<double> shares(n, 1.0);
    double total = 0;
    for (std::size_t i = 0; i < in.phaseShares.size(); ++i) {
        const double s = in.phaseShares[i];
        shares[i] = std::isfinite(s) && s > 0 ? s : 0;
        total += shares[i];
    }
    if (total <= 0) {
        std::fill(shares.begin(), shares.end(), 1.0);
        total = double(n);
    }
    double sum = 0;
    std::uint32_t start = 0;
    for (std::size_t i = 0; i < n; ++i) {
        sum += shares[i];
        const auto end = i + 1 == n ? p.cycleMs : static_cast<std::uint32_t>(std::llround(p.cycleMs * (sum / total)));
        PhaseBudget phase;
        phase.name = i < in.phaseNames.size() ? in.phaseNames[i] : "";
        if (plantext::trimmed(phase.name).empty())
            phase.name = "fase " + std::to_string(i + 1);
        phase.startMs = start;
        phase.lengthMs = end - start;
        p.phases.push_back(phase);
        start = end;
    }
    for (std::size_t i = 0; i < n; ++i) {
        const std::uint32_t shorter = std::min(p.phases[i].lengthMs, p.phases[(i + n - 1) % n].lengthMs);
        const double typed = i < in.transitionSeconds.size() ? in.transitionSeconds[i] : -1;
        const std::uint32_t most = static_cast<std::uint32_t>(shorter * highestTransitionShare);
        p.phases[i].transitionMs = typed < 0 || !std::isfinite(typed)
                                       ? static_cast<std::uint32_t>(std::lround(shorter * defaultTransitionShare))
                                       : std::min(toMs(typed), most);
        p.phases[i].held = typed >= 0 && std::isfinite(typed) && toMs(typed) > most;
    }
}

// A group's steps through the phases: a dimmed one fades from the previous
// phase's level after its offset, over the scene's transition or its own
// slower fade (a comet over half the phase), and is at rest by the middle of
// the phase; an on/off one switches after its offset, or for its events.
std::vector<Step> stepsOf(const ControllerGroup& g, bool switched, const Program& p)
{
    const std::size_t n = p.phases.size();
    std::vector<std::uint8_t> duty(n);
    for (std::size_t i = 0; i < n; ++i)
        duty[i] = dutyIn(g, i);
    const EffectInfo& effect = effectInfo(g.effect);
    std::vector<Step> steps(n);
    for (std::size_t i = 0; i < n; ++i) {
        const PhaseBudget& phase = p.phases[i];
        const std::uint32_t half = phase.lengthMs / 2;
        const std::uint8_t before = duty[(i + n - 1) % n];
        Step& s = steps[i];
        if (effect.onOff) {
            const std::uint8_t on = duty[i] > 0 ? 255 : 0;
            const double from = std::clamp(g.eventFrom, 0.0, 1.0), to = std::clamp(g.eventTo, from, 1.0);
            s.from = static_cast<std::uint32_t>(std::llround(phase.lengthMs * from));
            s.length = static_cast<std::uint32_t>(std::llround(phase.lengthMs * to)) - s.from;
            s.during = on;
        } else if (switched) {
            s.before = before > 0 ? 255 : 0;
            s.during = s.after = duty[i] > 0 ? 255 : 0;
            s.from = std::min(toMs(g.offsetSeconds), phase.lengthMs);
        } else {
            s.before = before;
            s.during = s.after = duty[i];
            s.from = std::min(toMs(g.offsetSeconds), half);
            const std::uint32_t room = half - s.from;
            const std::uint32_t fade = effect.slowRise && duty[i] > before
                                           ? room
                                           : std::max(phase.transitionMs, toMs(g.fadeSeconds));
            s.length = std::min(fade, room);
        }
    }
    return steps;
}

// Whether its level changes from one phase to the next: switched, it then
// goes without the scene's fade.
bool changesLevel(const ControllerGroup& g, std::size_t phases)
{
    for (std::size_t i = 0; i < phases; ++i)
        if (dutyIn(g, i) != dutyIn(g, (i + 1) % phases))
            return true;
    return false;
}

void checkFeed(const ControllerInput& in, const BoardInfo& board, Program& p, std::string_view sep)
{
    const double v = in.supplyVolts;
    const std::string onBoard = "La scheda prende " + amperes(p.boardAmps, sep) + " a 5 V (lei stessa, " +
                                "le bobine dei relè e i gruppi sui pin)";
    switch (in.feed) {
    case BoardFeed::Usb:
        p.feedText = onBoard + " dalla presa USB, a parte dall'alimentazione del presepio; la massa (GND) "
                               "della scheda va comunque unita al - dell'alimentazione.";
        if (p.boardAmps > usbAmps)
            p.errors.push_back(onBoard + ": più dei " + amperes(usbAmps, sep) +
                               " di una presa USB. Alimentala con un modulo step-down a 5 V sul pin 5V.");
        return;
    case BoardFeed::Vin:
        if (v > vinHighestVolts) {
            p.errors.push_back("Su Vin al massimo " + figures::volts(vinHighestVolts, sep) + ": con " +
                               figures::volts(v, sep) + " il regolatore della scheda si surriscalda e la "
                               "brucia. Usa un modulo step-down a 5 V sul pin 5V.");
            return;
        }
        if (v < vinLowestVolts) {
            p.errors.push_back("Su Vin servono almeno " + figures::volts(vinLowestVolts, sep) + ": con " +
                               figures::volts(v, sep) + " il regolatore non arriva a 5 V. Usa la presa USB.");
            return;
        }
        p.supplyAmps = p.boardAmps;
        p.regulatorWatts = (v - boardVolts) * p.boardAmps;
        p.feedText = onBoard + " da Vin: il suo regolatore scalda " + figures::watts(p.regulatorWatts, sep) +
                     " e ne regge circa " + figures::watts(board.regulatorWatts, sep) + ".";
        if (p.regulatorWatts > board.regulatorWatts)
            p.errors.push_back(p.feedText + " Troppo: usa un modulo step-down a 5 V sul pin 5V.");
        return;
    case BoardFeed::StepDown:
        if (v < boardVolts + stepDownHeadroomVolts) {
            p.errors.push_back("Un modulo step-down a 5 V vuole almeno " +
                               figures::volts(boardVolts + stepDownHeadroomVolts, sep) + " all'ingresso, e "
                               "l'alimentazione ne dà " + figures::volts(v, sep) + ".");
            return;
        }
        p.supplyAmps = p.boardAmps * boardVolts / (v * stepDownEfficiency);
        p.feedText = onBoard + " da un modulo step-down, che ne prende " + amperes(p.supplyAmps, sep) + " a " +
                     figures::volts(v, sep) + " dall'alimentazione.";
        return;
    case BoardFeed::FiveVoltPin:
        if (std::fabs(v - boardVolts) > fiveVoltTolerance) {
            p.errors.push_back("Sul pin 5V va solo un alimentatore stabilizzato da 5 V: " + figures::volts(v, sep) +
                               " lo bruciano" + std::string(v > boardVolts ? "" : " o non lo fanno partire") +
                               ". Usa un modulo step-down a 5 V" +
                               (v <= vinHighestVolts && v >= vinLowestVolts ? " o Vin." : "."));
            return;
        }
        p.supplyAmps = p.boardAmps;
        p.feedText = onBoard + " dall'alimentatore da 5 V, sul pin 5V.";
        return;
    }
}

}  // namespace

namespace {

// A typed number of the controller's, or `blank` for a blank cell.
double typed(const std::string& text, double blank)
{
    return plantext::isBlank(text) ? blank : readPlanNumber(text);
}

}  // namespace

bool needsPwm(const ControllerGroup& g)
{
    if (g.onOff || effectInfo(g.effect).onOff)
        return false;
    if (g.effect != Effect::None || !(g.fadeSeconds <= 0))
        return true;
    for (std::size_t i = 0; i < g.levels.size(); ++i)
        if (dutyIn(g, i) != 0 && dutyIn(g, i) != 255)
            return true;
    return false;
}

ControllerInput cycleInput(const Plan& plan)
{
    ControllerInput in;
    in.board = plan.board;
    in.feed = plan.boardFeed;
    in.cycleMinutes = typed(plan.cycleMinutes, defaultCycleMinutes);
    for (const Phase& ph : plan.phases) {
        in.phaseNames.push_back(ph.name);
        in.phaseShares.push_back(readPlanNumber(ph.sharePercent));
        // Blank takes the default; a text that is no time is told.
        const double t = typed(ph.transitionSeconds, -1);
        in.transitionSeconds.push_back(plantext::isBlank(ph.transitionSeconds) || t >= 0 ? t : NAN);
    }
    return in;
}

ControllerInput controllerInput(const Plan& plan, const PlanResult& result)
{
    ControllerInput in = cycleInput(plan);
    in.supplyVolts = result.range.nominal;
    const std::size_t phases = std::max<std::size_t>(1, plan.phases.size());
    for (std::size_t i = 0; i < plan.groups.size() && i < result.groups.size(); ++i) {
        const Group& group = plan.groups[i];
        const GroupResult& r = result.groups[i];
        if (!r.possible() || (group.always && plantext::trimmed(group.output).empty()))
            continue;
        ControllerGroup g;
        g.planGroup = static_cast<int>(i);
        g.name = group.name;
        g.amps = r.current;
        g.feedVolts = r.feedVolts;
        g.load = !groupKindInfo(group.kind).lit;
        g.onOff = !groupKindInfo(group.kind).dimmable || group.outputLimit == OutputLimit::Relay;
        for (std::size_t ph = 0; ph < phases; ++ph)
            g.levels.push_back(plan.phases.empty() ? 1.0 : plancycle::brightnessIn(group, ph));
        g.effect = group.effect;
        g.offsetSeconds = typed(group.offsetSeconds, 0);
        g.fadeSeconds = typed(group.fadeSeconds, 0);
        g.eventFrom = typed(group.eventFromPercent, 0) / 100;
        g.eventTo = typed(group.eventToPercent, 100) / 100;
        g.pin = group.output;
        g.pin2 = group.output2;
        g.driver = group.outputLimit;
        in.groups.push_back(std::move(g));
    }
    return in;
}

Program cycleTimes(const ControllerInput& in, std::string_view sep)
{
    Program p;
    p.board = in.board;
    const double minutes = in.cycleMinutes;
    if (!(minutes >= lowestCycleMinutes && minutes <= highestCycleMinutes)) {
        p.errors.push_back(std::isfinite(minutes)
                               ? "Il ciclo dura " + figures::number(minutes, sep) +
                                     " minuti: va da 1 a 1440 minuti (un giorno intero)."
                               : "La durata del ciclo va scritta in minuti, da 1 a 1440 (un giorno intero).");
        p.cycleMs = static_cast<std::uint32_t>(defaultCycleMinutes * 60000);
        p.cycleAsTyped = false;
    } else {
        p.cycleMs = static_cast<std::uint32_t>(std::llround(minutes * 60)) * 1000;
    }
    fillPhases(in, p);
    for (std::size_t i = 0; i < p.phases.size(); ++i) {
        PhaseBudget& phase = p.phases[i];
        const double typed = i < in.transitionSeconds.size() ? in.transitionSeconds[i] : -1;
        if (std::isnan(typed)) {
            phase.transitionNote = "La dissolvenza verso " + quoted(phase.name) +
                                   " va scritta in secondi, per esempio 4,5, o lasciata vuota.";
            p.errors.push_back(phase.transitionNote);
        } else if (phase.held) {
            phase.transitionNote = "La dissolvenza verso " + quoted(phase.name) + " dura " +
                                   seconds(phase.transitionMs, sep) + ", non " + figures::number(typed, sep) +
                                   " s: al massimo metà della fase più corta fra le due che unisce.";
            p.warnings.push_back(phase.transitionNote);
        }
    }
    return p;
}

Program buildProgram(const ControllerInput& in, std::string_view sep)
{
    Program p = cycleTimes(in, sep);
    const BoardInfo& board = boardInfo(in.board);

    std::vector<bool> used(board.pins.size(), false);
    for (std::size_t gi = 0; gi < in.groups.size(); ++gi) {
        const ControllerGroup& g = in.groups[gi];
        const std::string who = groupName(g, gi);
        const EffectInfo& effect = effectInfo(g.effect);
        const DriverInfo& driver = driverInfo(g.driver);
        const bool onOff = g.onOff || effect.onOff;
        if (onOff && (effect.random || effect.slowRise))
            p.errors.push_back(who + " si accende e si spegne soltanto: l'effetto «" + std::string(effect.name) +
                               "» vuole un'uscita PWM, con il pin o un modulo MOSFET.");
        // A group on no pin yet is told once, below, with Proponi uscite.
        if (!driver.usable) {
            if (!plantext::isBlank(g.pin))
                p.errors.push_back(who + ": scegli come l'uscita lo comanda (il pin stesso, un modulo MOSFET o un relè).");
        } else if (!driver.dims && !onOff)
            p.errors.push_back(who + " si regola in luminosità: un relè non segue il PWM, usa un modulo MOSFET.");
        if (driver.pinFeeds && g.feedVolts > boardVolts + fiveVoltTolerance)
            p.errors.push_back(who + " va a " + figures::volts(g.feedVolts, sep) +
                               ": un pin dà soltanto 5 V, usa un modulo MOSFET.");
        const auto badSeconds = [&](double x, std::string_view what) {
            if (!(x >= 0))
                p.errors.push_back(who + ": " + std::string(what) + " va scritto in secondi, per esempio 4,5, o lasciato vuoto.");
        };
        if (effect.onOff) {
            if (!(g.eventFrom >= 0 && g.eventFrom <= 1 && g.eventTo >= 0 && g.eventTo <= 1))
                p.errors.push_back(who + ": l'accensione e lo spegnimento vanno da 0 a 100 % della fase.");
            else if (g.eventTo <= g.eventFrom)
                p.warnings.push_back(who + " non si accende mai: lo spegnimento viene prima dell'accensione.");
        } else {
            badSeconds(g.offsetSeconds, "il ritardo");
            badSeconds(g.fadeSeconds, "il tempo della dissolvenza");
        }
        const std::string typed[2] = {g.pin, g.pin2};
        for (int k = 0; k < effect.outputs; ++k) {
            const std::string label(plantext::trimmed(typed[k]));
            if (label.empty()) {
                p.errors.push_back(who + (k ? std::string(" ha bisogno di una seconda uscita: scrivi il pin (per esempio D9)")
                                      : std::string(" non ha un'uscita: scrivi il pin (per esempio D9)") +
                                            (driver.usable ? "" : " e scegli il limite")) +
                                   " o usa Proponi uscite.");
                continue;
            }
            const std::optional<PinInfo> pin = pinNamed(board, label);
            if (!pin) {
                p.errors.push_back(who + ": " + std::string(board.name) + " non ha un pin " + quoted(label) +
                                   " per un gruppo.");
                continue;
            }
            // Off or at full, with no effect and no fade of its own, it is
            // switched on an on/off pin.
            const bool switched = onOff || (!pin->pwm && !needsPwm(g));
            if (!switched && !pin->pwm) {
                std::string list;
                for (const PinInfo& q : board.pins)
                    if (q.pwm)
                        list += (list.empty() ? "" : ", ") + std::string(q.label);
                p.errors.push_back(who + " si regola in luminosità e va su un pin PWM (" + list + "): " +
                                   std::string(pin->label) + " sa solo accendere e spegnere.");
                continue;
            }
            if (switched && !onOff && changesLevel(g, p.phases.size()))
                p.warnings.push_back(who + " su " + std::string(pin->label) + " si accende e si spegne di colpo: "
                                     "su un pin PWM sfumerebbe con la scena.");
            Channel c;
            c.group = static_cast<int>(gi);
            c.pin = *pin;
            c.pwm = !switched;
            c.effect = g.effect;
            c.driver = g.driver;
            c.amps = g.amps / effect.outputs;
            c.steps = stepsOf(g, switched, p);
            auto same = std::find_if(p.channels.begin(), p.channels.end(),
                                     [&](const Channel& o) { return o.pin.number == c.pin.number; });
            if (same == p.channels.end()) {
                p.channels.push_back(std::move(c));
                continue;
            }
            const bool alike = same->pwm == c.pwm && same->effect == c.effect && same->driver == c.driver &&
                               std::equal(same->steps.begin(), same->steps.end(), c.steps.begin(),
                                          [](const Step& a, const Step& b) {
                                              return a.before == b.before && a.during == b.during &&
                                                     a.after == b.after && a.from == b.from && a.length == b.length;
                                          });
            if (alike && same->group != c.group)
                same->amps += c.amps;
            else
                p.errors.push_back(std::string(pin->label) + " comanda " + groupName(in.groups[same->group], same->group) +
                                   " e " + who + ", che non si accendono allo stesso modo con lo stesso driver: "
                                   "dai a ciascuno il suo pin.");
        }
    }

    // Limits, at each output's peak: its highest duty with its effect.
    double pinsTotal = 0;
    for (const Channel& c : p.channels) {
        int peak = 0;
        for (const Step& s : c.steps)
            peak = std::max({peak, effectRange(c.effect, s.during).high, effectRange(c.effect, s.after).high});
        const double amps = c.amps * peak / 255.0;
        const DriverInfo& driver = driverInfo(c.driver);
        const OutputLimitInfo& limit = outputLimitInfo(c.driver);
        if (driver.usable && amps > limit.maxAmps * (1 + 1e-9))
            p.errors.push_back(std::string(c.pin.label) + " porta " + amperes(amps, sep) + " attraverso un " +
                               std::string(limit.name) + ", che ne regge " + amperes(limit.maxAmps, sep) +
                               (driver.pinFeeds ? ": usa un modulo MOSFET." : ": dividi il gruppo su più uscite."));
        if (driver.pinFeeds)
            pinsTotal += amps;
        for (std::size_t i = 0; i < board.pins.size(); ++i)
            if (board.pins[i].number == c.pin.number)
                used[i] = true;
    }
    if (pinsTotal > board.pinsTotalAmps * (1 + 1e-9))
        p.errors.push_back("I gruppi accesi direttamente dai pin prendono insieme " + amperes(pinsTotal, sep) +
                           ", e " + std::string(board.name) + " ne dà " + amperes(board.pinsTotalAmps, sep) +
                           " in tutto: metti i più grandi su moduli MOSFET.");
    for (std::size_t i = board.pins.size(); i-- > 0;)
        if (!used[i] && !board.pins[i].pwm) {
            p.testPin = board.pins[i];
            break;
        }
    if (!p.testPin)
        p.warnings.push_back("Non resta un pin libero per la prova delle uscite.");

    // The budget of each phase at rest.
    for (std::size_t i = 0; i < p.phases.size(); ++i) {
        PhaseBudget& phase = p.phases[i];
        phase.boardAmps = board.ownAmps;
        for (const Channel& c : p.channels) {
            const Step& s = c.steps[i];
            const int duty = c.pwm ? s.after : std::max(s.during, s.after);
            const EffectRange r = effectRange(c.effect, duty);
            phase.averageAmps += c.amps * (c.pwm ? r.average / 255.0 : (s.during || s.after ? 1 : 0));
            phase.peakAmps += c.amps * r.high / 255.0;
            const DriverInfo& driver = driverInfo(c.driver);
            if (duty > 0)
                phase.boardAmps += driver.coilAmps + (driver.pinFeeds ? c.amps * r.high / 255.0 : 0);
        }
        p.boardAmps = std::max(p.boardAmps, phase.boardAmps);
    }
    checkFeed(in, board, p, sep);
    return p;
}

Program scaledTo(const Program& program, std::uint32_t cycleMs)
{
    Program p = program;
    auto scale = [&](std::uint32_t x) {
        return static_cast<std::uint32_t>(std::uint64_t(x) * cycleMs / program.cycleMs);
    };
    p.cycleMs = cycleMs;
    for (std::size_t i = 0; i < p.phases.size(); ++i) {
        p.phases[i].startMs = scale(program.phases[i].startMs);
        p.phases[i].transitionMs = scale(program.phases[i].transitionMs);
    }
    for (std::size_t i = 0; i < p.phases.size(); ++i)
        p.phases[i].lengthMs = (i + 1 < p.phases.size() ? p.phases[i + 1].startMs : cycleMs) - p.phases[i].startMs;
    for (Channel& c : p.channels)
        for (Step& s : c.steps) {
            s.from = scale(s.from);
            s.length = scale(s.length);
        }
    return p;
}

std::size_t phaseAt(const Program& program, std::uint32_t t)
{
    std::size_t i = 0;
    while (i + 1 < program.phases.size() && t >= program.phases[i + 1].startMs)
        ++i;
    return i;
}

std::uint16_t fadeRoot(int duty)
{
    return static_cast<std::uint16_t>(std::lround(std::sqrt(std::clamp(duty, 0, 255) / 255.0) * 65535));
}

std::uint32_t fadeFraction(std::uint32_t x, std::uint32_t length)
{
    while (length > 0xFFFF) {
        length >>= 1;
        x >>= 1;
    }
    return (x << 16) / length;
}

int fadeDuty(int before, int after, std::uint32_t f)
{
    const std::uint32_t a = fadeRoot(before), b = fadeRoot(after);
    const std::uint32_t l = b >= a ? a + (((b - a) * f) >> 16) : a - (((a - b) * f) >> 16);
    const std::uint32_t square = (l * l) >> 16;
    return static_cast<int>((square * 255 + 32767) / 65535);
}

int dutyAt(const Program& program, const Channel& channel, std::uint64_t ms)
{
    const auto t = program.cycleMs ? static_cast<std::uint32_t>(ms % program.cycleMs) : 0u;
    const std::size_t i = phaseAt(program, t);
    const Step& s = channel.steps[i];
    const std::uint32_t q = t - program.phases[i].startMs;
    if (q < s.from)
        return s.before;
    if (q - s.from >= s.length)
        return s.after;
    if (!channel.pwm)
        return s.during;
    return fadeDuty(s.before, s.after, fadeFraction(q - s.from, s.length));
}

std::string durationText(std::uint32_t ms, std::string_view sep)
{
    if (ms < 60000)
        return seconds(ms, sep);
    const std::uint32_t s = (ms + 500) / 1000;
    if (s < 3600)
        return std::to_string(s / 60) + " min" + (s % 60 ? " " + std::to_string(s % 60) + " s" : "");
    const std::uint32_t m = (s + 30) / 60;
    return std::to_string(m / 60) + " h" + (m % 60 ? " " + std::to_string(m % 60) + " min" : "");
}

namespace {

// It only switches: its kind has no PWM, or a relay drives it.
bool onlySwitches(const Group& group)
{
    return !groupKindInfo(group.kind).dimmable || group.outputLimit == OutputLimit::Relay;
}

}  // namespace

bool canPlay(const Group& group, Effect effect)
{
    const EffectInfo& e = effectInfo(effect);
    return effect == Effect::None || e.onOff || !onlySwitches(group);
}

std::string unusedBecause(const Group& group, GroupSetting setting)
{
    const EffectInfo& effect = effectInfo(group.effect);
    switch (setting) {
    case GroupSetting::Effect: return {};
    case GroupSetting::Offset:
    case GroupSetting::Fade:
        if (effect.onOff)
            return "Si accende e si spegne alle percentuali della fase scritte nell'evento.";
        if (group.always)
            return "È acceso sempre: non cambia da una fase all'altra.";
        if (setting == GroupSetting::Fade && onlySwitches(group))
            return group.outputLimit == OutputLimit::Relay ? "Un relè accende e spegne soltanto: non sfuma."
                                                           : "Si accende e si spegne soltanto: non sfuma.";
        return {};
    case GroupSetting::EventFrom:
    case GroupSetting::EventTo:
        return effect.onOff ? std::string() : "Solo per l'effetto «" + std::string(effectInfo(Effect::Events).name) + "».";
    case GroupSetting::Output2:
        return effect.outputs > 1 ? std::string()
                                  : "Solo per l'effetto «" + std::string(effectInfo(Effect::FireTwo).name) + "».";
    }
    return {};
}

}  // namespace controller
