#include "core/controller/outputs.h"

#include <algorithm>
#include <cmath>

#include "core/shared/figures.h"
#include "core/shared/plan_text.h"

namespace controller {

namespace {

bool dimmed(const ControllerGroup& g) { return needsPwm(g); }

// How a group takes a pin: a PWM one only; a PWM one while there are, for a
// switched group that would fade with the scene; an on/off one first.
enum class Wants { Pwm, PwmFirst, PlainFirst };
Wants wants(const ControllerGroup& g)
{
    if (needsPwm(g))
        return Wants::Pwm;
    if (g.onOff || effectInfo(g.effect).onOff)
        return Wants::PlainFirst;
    for (std::size_t i = 1; i < g.levels.size(); ++i)
        if (g.levels[i] != g.levels[0])
            return Wants::PwmFirst;
    return Wants::PlainFirst;
}

// The driver a group needs: its own when it suits it, otherwise a relay for
// a motor or a pump, the pin for a small load at 5 V, a MOSFET module else.
OutputLimit driverFor(const ControllerGroup& g, double amps)
{
    const DriverInfo& own = driverInfo(g.driver);
    const bool pinCan = g.feedVolts <= boardVolts + fiveVoltTolerance && amps <= pinMaxAmps;
    if (own.usable && (own.dims || !dimmed(g)) && (!own.pinFeeds || pinCan) &&
        amps <= outputLimitInfo(g.driver).maxAmps)
        return g.driver;
    if (g.load && !dimmed(g))
        return OutputLimit::Relay;
    return pinCan ? OutputLimit::MicrocontrollerPin : OutputLimit::MosfetModule;
}

bool alike(const ControllerGroup& a, const ControllerGroup& b)
{
    return wants(a) == wants(b) && a.onOff == b.onOff && a.effect == b.effect && effectInfo(a.effect).outputs == 1 &&
           a.levels == b.levels && a.offsetSeconds == b.offsetSeconds && a.fadeSeconds == b.fadeSeconds &&
           a.eventFrom == b.eventFrom && a.eventTo == b.eventTo && a.load == b.load;
}

int pwmPins(const BoardInfo& b)
{
    return static_cast<int>(std::count_if(b.pins.begin(), b.pins.end(), [](const PinInfo& p) { return p.pwm; }));
}

}  // namespace

OutputProposal proposeOutputs(const ControllerInput& in)
{
    const BoardInfo& board = boardInfo(in.board);
    const std::size_t n = in.groups.size();
    OutputProposal r;
    r.pins.assign(n, "");
    r.pins2.assign(n, "");
    r.drivers.assign(n, OutputLimit::None);

    // Which groups share a pin: the first of each set leads it.
    std::vector<int> lead(n, -1);
    std::vector<double> amps(n, 0);
    for (std::size_t i = 0; i < n; ++i) {
        const ControllerGroup& g = in.groups[i];
        for (std::size_t j = 0; j < i && lead[i] < 0; ++j) {
            if (lead[j] >= 0 || !alike(in.groups[j], g))
                continue;
            const double together = amps[j] + g.amps;
            const OutputLimit d = driverFor(in.groups[j], together);
            if (d == driverFor(g, together) && together <= outputLimitInfo(d).maxAmps &&
                g.feedVolts == in.groups[j].feedVolts) {
                lead[i] = static_cast<int>(j);
                amps[j] = together;
            }
        }
        if (lead[i] < 0)
            amps[i] = g.amps / effectInfo(g.effect).outputs;
    }

    std::vector<const PinInfo*> pwm, plain;
    for (const PinInfo& p : board.pins)
        (p.pwm ? pwm : plain).push_back(&p);
    std::size_t nextPwm = 0, nextPlain = 0;
    for (std::size_t i = 0; i < n; ++i)
        if (lead[i] < 0) {
            const int outs = effectInfo(in.groups[i].effect).outputs;
            r.pinsNeeded += outs;
            r.pwmNeeded += dimmed(in.groups[i]) ? outs : 0;
        }
    // Dimmed groups first, on PWM pins; on/off ones on the others; the
    // switched ones that would fade on the PWM pins left, then on the
    // others; last the on/off ones that found no other pin.
    const auto give = [&](const PinInfo* pin, std::string& slot) {
        slot = std::string(pin->label);
        if (pin->pwm)
            ++r.pwmGiven;
    };
    for (int pass = 0; pass < 4; ++pass)
        for (std::size_t i = 0; i < n; ++i) {
            const ControllerGroup& g = in.groups[i];
            const Wants w = wants(g);
            const bool mine = pass == 0   ? w == Wants::Pwm
                              : pass == 2 ? w == Wants::PwmFirst
                                          : w == Wants::PlainFirst;
            if (lead[i] >= 0 || !mine || !r.pins[i].empty())
                continue;
            if (pass == 1 && nextPlain >= plain.size())
                continue;  // waits for the PWM pins left
            r.drivers[i] = driverFor(g, amps[i]);
            std::string* slot[2] = {&r.pins[i], &r.pins2[i]};
            for (int k = 0; k < effectInfo(g.effect).outputs; ++k) {
                const bool pwmFirst = pass != 1;
                if (pwmFirst && nextPwm < pwm.size())
                    give(pwm[nextPwm++], *slot[k]);
                else if (w != Wants::Pwm && nextPlain < plain.size())
                    give(plain[nextPlain++], *slot[k]);
                else if (w != Wants::Pwm && nextPwm < pwm.size())
                    give(pwm[nextPwm++], *slot[k]);
                else
                    r.fits = false;
            }
        }
    for (std::size_t i = 0; i < n; ++i)
        if (lead[i] >= 0) {
            r.pins[i] = r.pins[static_cast<std::size_t>(lead[i])];
            r.drivers[i] = r.drivers[static_cast<std::size_t>(lead[i])];
        }

    const int havePwm = pwmPins(board), have = static_cast<int>(board.pins.size());
    if (r.fits) {
        r.text = "Uscite proposte per " + std::string(board.name) + ": " + plantext::counted(long(n), "gruppo", "gruppi") +
                 " su " + plantext::counted(r.pinsNeeded, "pin", "pin") + ", di cui " + std::to_string(r.pwmGiven) +
                 " PWM.";
        int alone = 0;
        for (const ControllerGroup& g : in.groups)
            alone += effectInfo(g.effect).outputs;
        if (r.pinsNeeded < alone)
            r.text += " I gruppi che si accendono allo stesso modo condividono un pin.";
        return r;
    }
    for (const BoardInfo& b : boards())
        if (pwmPins(b) >= r.pwmNeeded && static_cast<int>(b.pins.size()) >= r.pinsNeeded &&
            (!r.better || b.pins.size() < boardInfo(*r.better).pins.size()))
            r.better = b.board;
    r.text = r.pwmNeeded > havePwm
                 ? "Servono " + std::to_string(r.pwmNeeded) + " uscite PWM e " + std::string(board.name) + " ne ha " +
                       std::to_string(havePwm) + "."
                 : "Servono " + std::to_string(r.pinsNeeded) + " uscite e " + std::string(board.name) + " ne ha " +
                       std::to_string(have) + ".";
    if (r.better)
        r.text += " Basta " + std::string(boardInfo(*r.better).name) + ", che ne ha " +
                  std::to_string(pwmPins(boardInfo(*r.better))) + " PWM e " +
                  std::to_string(boardInfo(*r.better).pins.size()) + " in tutto.";
    else
        r.text += " Nessuna scheda ne ha tante: unisci i gruppi che si accendono allo stesso modo, o usa due schede.";
    return r;
}

}  // namespace controller
