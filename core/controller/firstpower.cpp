#include "core/controller/firstpower.h"

#include <algorithm>

#include "core/shared/figures.h"
#include "core/shared/plan_text.h"

namespace controller {

namespace {

// The channels a plan group is on: its own, or another group's pin that it
// shares; none when it is wired to the supply or its output is wrong.
std::vector<const Channel*> channelsOf(const ControllerInput& input, const Program& program, std::size_t planGroup)
{
    std::vector<const Channel*> out;
    const BoardInfo& board = boardInfo(program.board);
    for (const ControllerGroup& g : input.groups) {
        if (g.planGroup != static_cast<int>(planGroup))
            continue;
        const std::string* typed[2] = {&g.pin, &g.pin2};
        for (int k = 0; k < effectInfo(g.effect).outputs; ++k) {
            const auto pin = pinNamed(board, *typed[k]);
            for (const Channel& c : program.channels)
                if (pin && c.pin.number == pin->number && c.driver == g.driver)
                    out.push_back(&c);
        }
    }
    return out;
}

// Whether the controller drives the group (it has an output), even one
// the program refused.
bool onController(const ControllerInput& input, std::size_t planGroup)
{
    return std::any_of(input.groups.begin(), input.groups.end(),
                       [&](const ControllerGroup& g) { return g.planGroup == static_cast<int>(planGroup); });
}

}  // namespace

std::vector<PowerUpSection> firstPowerUp(const Plan& plan, const PlanResult& result, const ControllerInput& input,
                                         const Program& program, std::string_view sep)
{
    const auto uses = [&](OutputLimit limit) {
        return std::any_of(program.channels.begin(), program.channels.end(),
                           [&](const Channel& c) { return c.driver == limit; });
    };
    std::vector<PowerUpSection> out;
    PowerUpSection before{"Prima di dare corrente", {}};
    before.lines.push_back("Carica lo sketch con la scheda collegata soltanto al computer, prima di collegarle "
                           "altro.");
    before.lines.push_back("Controlla ogni LED: la gamba lunga (anodo, +) verso il + dell'alimentazione.");
    before.lines.push_back("Unisci il GND della scheda al - dell'alimentazione: la massa è una sola, la linea «GND "
                           "comune» dei collegamenti del controllore.");
    if (!program.feedText.empty())
        before.lines.push_back(program.feedText);
    before.lines.push_back("Mai 12 V sul pin 5V della scheda; su Vin non più di 12 V.");
    std::string fuses = "Togli i fusibili di tutti i rami: li rimetterai uno alla volta.";
    if (result.mainFuse.amps)
        fuses += " Il fusibile generale da " + figures::number(*result.mainFuse.amps, sep) +
                 " A resta al suo posto, subito dopo l'alimentazione.";
    before.lines.push_back(std::move(fuses));
    out.push_back(std::move(before));

    PowerUpSection branches{"Un ramo alla volta", {}};
    branches.lines.push_back("Rimetti un fusibile alla volta e dai corrente dopo ciascuno: se qualcosa scalda o non "
                             "si accende, togli corrente prima di toccare.");
    branches.lines.push_back(
        "Il multimetro in volt continui (la V con la riga dritta, non quella con l'onda ~), con i puntali ai due "
        "capi di una resistenza, legge la tensione su di lei: divisa per la resistenza, è la corrente della sua "
        "stringa. Deve leggere circa quanto dice la tabella.");
    if (!program.channels.empty())
        branches.lines.push_back(
            "Un gruppo su un'uscita della scheda si misura durante la prova delle uscite, nei 3 secondi in cui è "
            "acceso da solo a piena luce: nel ciclo il PWM fa leggere meno, una media, e un relè può essere "
            "aperto.");
    // The group and its resistors take the room; the figures are short.
    branches.table.columns = {{"Gruppo", 0.20, false},          {"Uscita", 0.13, false},
                              {"Fusibile", 0.10, true},         {"Assorbe", 0.10, true},
                              {"Resistenza", 0.23, false},      {"Sulla resistenza", 0.12, true},
                              {"Vuol dire", 0.12, true}};
    bool inSeries = false;
    std::vector<std::string> unfused;  // why no fuse fits a branch
    for (std::size_t i = 0; i < plan.groups.size() && i < result.groups.size(); ++i) {
        const GroupResult& r = result.groups[i];
        if (!r.possible())
            continue;
        std::string pins;
        for (const Channel* c : channelsOf(input, program, i))
            pins += (pins.empty() ? "" : " e ") + std::string(c->pin.label);
        const std::string_view name = plantext::trimmed(plan.groups[i].name);
        std::vector<std::string> row = {
            name.empty() ? "Gruppo " + std::to_string(i + 1) : std::string(name),
            !pins.empty() ? pins : onController(input, i) ? "da sistemare" : "sempre acceso",
            // Why none fits is said in a line of its own.
            r.fuse.amps ? figures::number(*r.fuse.amps, sep) + " A" : std::string("nessuno adatto"),
            figures::amperes(r.current, sep), "", "", ""};
        std::vector<StringResult> resistors = r.kinds;
        if (resistors.empty() && r.pieceResistor)
            resistors.push_back(*r.pieceResistor);
        for (const StringResult& k : resistors) {
            const auto add = [](std::string& cell, const std::string& text) {
                cell += (cell.empty() ? "" : "\n") + text;
            };
            add(row[4], k.chosenText + ", stringhe da " + plantext::counted(k.leds, "LED", "LED"));
            add(row[5], figures::volts(k.current * k.chosen, sep));
            add(row[6], figures::amperes(k.current, sep));
        }
        if (resistors.empty()) {
            inSeries = true;
            row[4] = "nessuna: multimetro in serie";
            row[5] = "—";
            row[6] = figures::amperes(r.current, sep) + (r.current < 0.2 ? "" : ", portata 10 A");
        }
        if (!r.fuse.amps && !r.fuse.text.empty())
            unfused.push_back(row[0] + ": " + r.fuse.text);
        branches.table.rows.push_back(std::move(row));
    }
    branches.lines.insert(branches.lines.end(), unfused.begin(), unfused.end());
    if (inSeries)
        branches.lines.push_back(
            "Dove non c'è resistenza il multimetro va in serie: apri il filo del + del gruppo e metti i puntali ai "
            "suoi due capi, in corrente continua, sulla portata dei 200 mA; sopra i 200 mA su quella dei 10 A, con "
            "il puntale rosso nella sua boccola.");
    out.push_back(std::move(branches));

    PowerUpSection test{"La prova delle uscite", {}};
    if (program.testPin) {
        std::string order;
        for (const Channel& c : program.channels) {
            const ControllerGroup& g = input.groups[static_cast<std::size_t>(c.group)];
            const std::string_view name = plantext::trimmed(g.name);
            order += (order.empty() ? "" : ", ") + std::string(c.pin.label) + " " +
                     (name.empty() ? "(gruppo " + std::to_string(g.planGroup + 1) + ")" : plantext::quoted(name));
        }
        test.lines.push_back("A corrente tolta, collega con un filo il pin " + std::string(program.testPin->label) +
                             " a un pin GND della scheda, poi dai corrente: ogni uscita si accende da sola, a piena "
                             "luce, per 3 secondi, e poi si ricomincia da capo.");
        if (!order.empty())
            test.lines.push_back("L'ordine: " + order + ".");
        test.lines.push_back("Togli il filo e riaccendi (o premi RESET sulla scheda) per il ciclo: il pin si legge "
                             "soltanto all'accensione.");
    } else {
        test.lines.push_back("Ogni pin comanda un gruppo: non resta un pin per la prova delle uscite. Prova ogni "
                             "gruppo con un ciclo corto: CICLO_SECONDI nello sketch, per esempio 48.");
    }
    out.push_back(std::move(test));

    PowerUpSection dark{"Se un gruppo resta spento", {}};
    dark.lines.push_back("Il fusibile del ramo: se è bruciato, cerca un filo che tocca dove non deve prima di "
                         "cambiarlo.");
    dark.lines.push_back("0 V sulla resistenza: il circuito è aperto, da un filo staccato o da un LED al contrario; "
                         "sul LED al contrario il multimetro legge tutta la tensione del ramo.");
    dark.lines.push_back("La resistenza: il colore delle bande, come nella lista della spesa.");
    if (!program.channels.empty()) {
        dark.lines.push_back("Il pin: quello dei collegamenti del controllore e della tabella in cima allo sketch, "
                             "e il GND di ogni modulo unito a quello della scheda.");
        dark.lines.push_back("Acceso nella prova ma non nel ciclo: guarda in quali fasi si accende nella tabella del "
                             "controllore; il ciclo intero dura " +
                             figures::number(program.cycleMs / 60000.0, sep) + " minuti.");
    }
    if (uses(OutputLimit::MosfetModule))
        dark.lines.push_back("Sempre acceso su un modulo MOSFET, anche a pin spento: il - del gruppo va all'uscita "
                             "OUT- del modulo, non alla massa.");
    if (uses(OutputLimit::Relay))
        dark.lines.push_back("Il relè che scatta al contrario (il carico acceso quando dovrebbe essere spento): "
                             "nello sketch, #define RELE_ACCESO LOW.");
    out.push_back(std::move(dark));
    return out;
}

}  // namespace controller
