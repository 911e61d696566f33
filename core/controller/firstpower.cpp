#include "core/controller/firstpower.h"

#include <algorithm>

#include "core/shared/figures.h"
#include "core/shared/plan_text.h"

namespace controller {

namespace {

std::string named(const Group& g, std::size_t i)
{
    const std::string_view name = plantext::trimmed(g.name);
    return name.empty() ? "il gruppo " + std::to_string(i + 1) : plantext::quoted(name);
}

// The board's pin for a plan group, "" when it is wired to the supply.
std::string pinOf(const ControllerInput& input, const Program& program, std::size_t planGroup)
{
    std::string pins;
    for (const Channel& c : program.channels)
        if (input.groups[static_cast<std::size_t>(c.group)].planGroup == static_cast<int>(planGroup))
            pins += (pins.empty() ? "" : " e ") + std::string(c.pin.label);
    return pins;
}

}  // namespace

std::vector<PowerUpSection> firstPowerUp(const Plan& plan, const PlanResult& result, const ControllerInput& input,
                                         const Program& program, std::string_view sep)
{
    std::vector<PowerUpSection> out;
    PowerUpSection before{"Prima di dare corrente", {}};
    before.lines.push_back("Controlla ogni LED: la gamba lunga (anodo, +) verso il + dell'alimentazione.");
    before.lines.push_back("Unisci il GND della scheda al - dell'alimentazione: la massa è una sola.");
    if (!program.feedText.empty())
        before.lines.push_back(program.feedText);
    before.lines.push_back("Mai 12 V sul pin 5V della scheda; su Vin non più di 12 V.");
    before.lines.push_back("Carica lo sketch con la scheda collegata soltanto al computer.");
    out.push_back(std::move(before));

    PowerUpSection branches{"Un ramo alla volta", {}};
    branches.lines.push_back(
        "Collega un gruppo alla volta, con il suo fusibile, e dai corrente: se qualcosa scalda o non si accende, "
        "togli corrente prima di toccare.");
    for (std::size_t i = 0; i < plan.groups.size() && i < result.groups.size(); ++i) {
        const GroupResult& r = result.groups[i];
        if (!r.possible())
            continue;
        const std::string pin = pinOf(input, program, i);
        std::string line = named(plan.groups[i], i) + (pin.empty() ? " (dall'alimentazione)" : " (" + pin + ")");
        std::string fuse = r.fuse.text.empty() ? std::string("senza fusibile proprio") : r.fuse.text;
        while (!fuse.empty() && fuse.back() == '.')
            fuse.pop_back();
        line += ": " + fuse + ".";
        for (const StringResult& k : r.kinds) {
            const double volts = k.current * k.chosen;
            line += " Sulla resistenza da " + k.chosenText + " di ogni stringa da " +
                    plantext::counted(k.leds, "LED", "LED") + " il multimetro, in volt continui, legge circa " +
                    figures::volts(volts, sep) + ": vuol dire " + figures::amperes(k.current, sep) + ".";
        }
        if (r.kinds.empty())
            line += " Il multimetro in serie, in milliampere, legge circa " + figures::amperes(r.current, sep) + ".";
        const bool dimmed = std::any_of(program.channels.begin(), program.channels.end(), [&](const Channel& c) {
            return c.pwm && input.groups[static_cast<std::size_t>(c.group)].planGroup == static_cast<int>(i);
        });
        if (dimmed)
            line += " Misura con la prova delle uscite, a piena luce: durante il ciclo il PWM fa leggere una media.";
        branches.lines.push_back(std::move(line));
    }
    out.push_back(std::move(branches));

    PowerUpSection test{"La prova delle uscite", {}};
    if (program.testPin)
        test.lines.push_back("Collega " + std::string(program.testPin->label) +
                             " a GND con un filo e dai corrente: ogni uscita si accende da sola per 3 secondi, "
                             "nell'ordine della tabella dello sketch. Togli il filo e riaccendi per il ciclo.");
    else
        test.lines.push_back("Ogni pin comanda un gruppo: non resta un pin per la prova delle uscite.");
    out.push_back(std::move(test));

    out.push_back({"Se un gruppo resta spento",
                   {
                       "Il fusibile del ramo: se è bruciato, cerca un filo che tocca dove non deve prima di cambiarlo.",
                       "Un LED al contrario: sul LED spento il multimetro legge tutta la tensione del ramo.",
                       "La resistenza: il colore delle bande, come nella lista della spesa.",
                       "Il pin: quello scritto nella tabella in cima allo sketch, e il GND del modulo unito a quello "
                       "della scheda.",
                       "Il relè che scatta al contrario: nello sketch, #define RELE_ACCESO LOW.",
                   }});
    return out;
}

}  // namespace controller
