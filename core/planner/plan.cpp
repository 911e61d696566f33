#include "core/planner/plan.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

#include "core/shared/module1.h"
#include "core/calculator/notice.h"
#include "core/shared/numtext.h"
#include "core/planner/plan_text.h"

using namespace plantext;

// ---------------------------------------------------------------------------
// Presets

namespace {

// Label capacities are typical alkaline and sealed lead-acid figures.
constexpr std::array<SupplyPreset, 6> supplies = {{
    {"3 pile stilo AA", SupplyKind::Battery, "4.5", "2500"},
    {"USB", SupplyKind::Adapter, "5", ""},
    {"pila transistor", SupplyKind::Battery, "9", "500"},
    {"alimentatore", SupplyKind::Adapter, "12", ""},
    {"batteria al piombo", SupplyKind::Battery, "12", "7000"},
    {"alimentatore", SupplyKind::Adapter, "24", ""},
}};

// Typical forward voltages of 5 mm LEDs at 20 mA: about 2 V for the
// AlGaInP colours (red, orange, yellow), about 3.2 V for the InGaN ones
// (green, blue, and white and warm white, which are blue chips under a
// phosphor), a little more for near-UV.
constexpr std::array<LedColourInfo, 9> colours = {{
    {LedColour::Rosso, "rosso", "2.0"},
    {LedColour::Arancione, "arancione", "2.0"},
    {LedColour::Giallo, "giallo", "2.1"},
    {LedColour::Verde, "verde", "3.2"},
    {LedColour::Blu, "blu", "3.2"},
    {LedColour::Bianco, "bianco", "3.2"},
    {LedColour::BiancoCaldo, "bianco caldo", "3.2"},
    {LedColour::UV, "UV", "3.4"},
    {LedColour::Altro, "altro", ""},
}};

}  // namespace

std::span<const SupplyPreset> supplyPresets() { return supplies; }

std::string supplyPresetLabel(const SupplyPreset& preset, std::string_view decimalSeparator)
{
    return volts(readNumber(preset.voltage), decimalSeparator) + " — " + std::string(preset.name);
}

Supply presetSupply(const SupplyPreset& preset)
{
    return {preset.kind, std::string(preset.voltage), "", std::string(preset.capacityMah)};
}

std::optional<std::size_t> matchingSupplyPreset(const Supply& supply)
{
    const double v = readNumber(supply.voltage);
    for (std::size_t i = 0; i < supplies.size(); ++i)
        if (supplies[i].kind == supply.kind && readNumber(supplies[i].voltage) == v)
            return i;
    return std::nullopt;
}

std::span<const LedColourInfo> ledColours() { return colours; }

const LedColourInfo& ledColourInfo(LedColour colour)
{
    for (const auto& info : colours)
        if (info.colour == colour)
            return info;
    return colours.back();
}

std::optional<LedColour> ledColourNamed(std::string_view name)
{
    for (const auto& info : colours)
        if (info.name == name)
            return info.colour;
    return std::nullopt;
}

// ---------------------------------------------------------------------------
// Reading notices

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// The unit a cell names after its number, or a word for it.
bool isOwnUnit(std::string_view word, std::string_view unit)
{
    static constexpr std::array<std::pair<std::string_view, std::string_view>, 4> words = {{
        {"ma", "milliampere"},
        {"mah", "milliampereora"},
        {"h", "ore"},
        {"h", "ora"},
    }};
    const std::string w = lowerAscii(word);
    const std::string u = lowerAscii(unit);
    if (w == u)
        return true;
    return std::any_of(words.begin(), words.end(), [&](const auto& p) { return p.first == u && p.second == w; });
}

}  // namespace

std::string readingNotice(std::string_view field, std::string_view text, std::string_view unit,
                          std::string_view decimalSeparator)
{
    const std::string_view typed = trimmed(text);
    if (typed.empty())
        return {};
    if (unit == "V")
        return misreadingSentence(field, text, Unit::Volt, decimalSeparator);
    const std::string name(field);
    const std::string_view rest = trimmed(textAfterNumber(text));
    if (rest.size() == typed.size())
        return name + ": " + quoted(typed) + " non comincia con un numero e vale 0.";

    const double value = readNumber(text);
    const bool counts = unit == "LED";
    const std::string cut = counts ? " conta come " + displayText(floorWhole(value), decimalSeparator) +
                                         " LED: i LED si contano interi."
                                   : std::string();
    const bool decimalComma = rest.size() > 1 && rest[0] == ',' && isDigit(rest[1]);
    if (decimalComma && counts)
        return name + ": " + quoted(typed) + cut;
    if (decimalComma)
        return name + ": " + quoted(typed) + " è stato letto come " + displayText(value, decimalSeparator) +
               ". I decimali si scrivono con il punto" + pointExample(text);
    if (counts && floorWhole(value) != value && value >= 1)
        return name + ": " + quoted(typed) + cut;
    if (!rest.empty() && !isOwnUnit(rest, unit))
        return name + ": " + quoted(typed) + " è stato letto come " + displayText(value, decimalSeparator) +
               (unit.empty() || counts ? "" : " " + std::string(unit)) + "; il testo " + quoted(rest) +
               " dopo il numero non conta.";
    return {};
}

// ---------------------------------------------------------------------------
// Computation

namespace {

// "l'80 %", "il 70 %", "del 20 %", "lo 0 %": a whole percentage with its
// article ("il " or "del "), which elides before a number said with a vowel
// (1, 8, 11, 80 ...).
std::string percent(double share, std::string_view article)
{
    const std::string digits = std::to_string(std::llround(share * 100));
    const bool del = article == "del ";
    std::string a(article);
    if (digits[0] == '8' || digits == "1" || digits == "11")
        a = del ? "dell'" : "l'";
    else if (digits == "0")
        a = del ? "dello " : "lo ";
    return a + digits + " %";
}

// Limits that keep every product and sum finite: no LED takes 10 A and no
// presepio runs on more than mains voltage.
constexpr double maxCurrentMa = 10000;
constexpr double maxSupplyVolts = 1000;

// The common adapter ratings, in mA, one of which is suggested.
constexpr std::array<double, 15> adapterRatings = {500,  1000, 1500, 2000,  2500,  3000,  4000, 5000,
                                                   6000, 8000, 10000, 12500, 15000, 20000, 30000};

// The LEDs per string the rule allows for one LED of vf volts, at least 1.
int mostPerString(double supply, double vf, int count)
{
    const double guess = std::floor(ledShareLimit * supply / vf);
    int n = static_cast<int>(std::clamp(guess, 1.0, static_cast<double>(count)));
    while (n < count && !lowHeadroom(supply, (n + 1) * vf))
        ++n;
    while (n > 1 && lowHeadroom(supply, n * vf))
        --n;
    return n;
}

// The smallest `tabella` value at or above r, allowing for the last bits of
// the products (330.00000000000006 serves for 330).
std::optional<double> nextValueUp(double r)
{
    std::optional<double> best;
    for (int row = 0; row < Module1::decadeCount; ++row)
        for (int c = 0; c < Module1::baseCount; ++c)
            if (const auto v = Module1::tabella(c, row); v && *v >= r * (1 - 1e-12) && (!best || *v < *best))
                best = *v;
    return best;
}

struct Reading {
    double supply = 0;
    std::string_view sep;
};

// One kind of string: n LEDs, the resistor computeSeries gives for it, and
// what the chosen resistor makes of it. An empty reason means it can be built.
std::string computeString(const Supply& supply, const std::string& vfText, double vf, double ma, int n,
                          const Reading& in, StringResult& out)
{
    const SeriesInput input{supply.voltage, vfText, signedText(ma / 1000), std::to_string(n)};
    const auto series = computeSeries(input, in.sep);
    if (!series)
        return "Valori fuori scala: il risultato non è un numero finito. Controllare i valori inseriti.";
    out.series = *series;
    out.leds = n;
    const double drop = in.supply - n * vf;
    if (!(series->resistance > 0)) {
        const std::string leds = n == 1 ? "si accende un LED" : "si accendono " + std::to_string(n) + " LED in serie";
        return "Con " + volts(in.supply, in.sep) + " non " + leds + " da " + volts(vf, in.sep) +
               ": servono più di " + volts(n * vf, in.sep) + ".";
    }
    out.lowHeadroom = lowHeadroom(in.supply, n * vf);
    if (!series->matched || out.lowHeadroom) {
        out.safeValue = nextValueUp(series->resistance);
        if (!out.safeValue)
            return "La resistenza richiesta, " + series->exactText +
                   " Ohm, supera il valore più alto della tabella (82 MOhm): la corrente è troppo bassa.";
        out.safeText = resistorText(*out.safeValue, in.sep);
    }
    out.chosen = series->matched && !out.lowHeadroom ? series->standardValue : *out.safeValue;
    out.chosenText = resistorText(out.chosen, in.sep);
    out.current = drop / out.chosen;
    out.power = out.current * out.current * out.chosen;
    out.chosenRating = powerRating(out.power, in.sep);
    out.currentText = plantext::current(out.current, in.sep);
    out.powerText = watts(out.power, in.sep);
    out.bands = drawBands(decomposeLabel(cellLabel(out.chosen)), in.sep);
    out.bandsText = describeDrawing(out.bands);
    return {};
}

void addNotice(std::vector<std::string>& notices, std::string notice)
{
    if (!notice.empty())
        notices.push_back(std::move(notice));
}

// Why the group cannot be lit, or "" when it can; on success res holds every
// string and the group's sums.
std::string computeGroup(const Plan& plan, const Group& group, const Reading& in, GroupResult& res)
{
    const auto& colour = ledColourInfo(group.colour);
    const bool typedVf = !isBlank(group.forwardVoltage);
    const std::string vfText = typedVf ? group.forwardVoltage : std::string(colour.typicalVf);
    if (typedVf)
        addNotice(res.notices, readingNotice(fieldForwardVoltage, group.forwardVoltage, "V", in.sep));
    addNotice(res.notices, readingNotice(fieldCurrent, group.currentMa, "mA", in.sep));
    addNotice(res.notices, readingNotice(fieldCount, group.count, "LED", in.sep));
    const bool typedPerString = !isBlank(group.perString);
    if (typedPerString)
        addNotice(res.notices, readingNotice(fieldPerString, group.perString, "LED", in.sep));

    if (in.supply <= 0)
        return "Manca una tensione di alimentazione valida.";
    if (isBlank(vfText))
        return "Indicare la tensione del LED: per il colore «altro» non c'è un valore tipico.";
    const double vf = readNumber(vfText);
    res.forwardVolts = vf;
    if (!(vf > 0))
        return "La tensione del LED deve essere maggiore di zero.";
    if (vf > maxSupplyVolts)
        return "La tensione del LED è fuori scala: al massimo " + volts(maxSupplyVolts, in.sep) + ".";
    const double ma = readNumber(group.currentMa);
    if (!(ma > 0))
        return "La corrente deve essere maggiore di zero.";
    if (ma > maxCurrentMa)
        return "La corrente è fuori scala: al massimo " + displayText(maxCurrentMa, in.sep) + " mA.";
    if (ma > 1000)
        res.notices.push_back("Corrente LED: " + displayText(ma, in.sep) +
                              " mA sono troppi per un LED; la corrente va in milliampere.");
    const double count = floorWhole(readNumber(group.count));
    if (!(count >= 1))
        return "Il numero di LED deve essere almeno 1.";
    if (count > maxLedsPerGroup)
        return "Troppi LED in un gruppo: al massimo " + std::to_string(maxLedsPerGroup) + ".";
    if (vf >= in.supply)
        return "Con " + volts(in.supply, in.sep) + " non si accende un LED da " + volts(vf, in.sep) +
               ": serve più tensione.";
    res.leds = static_cast<int>(count);

    const int proposal = mostPerString(in.supply, vf, res.leds);
    int perString = proposal;
    if (typedPerString) {
        const double typed = floorWhole(readNumber(group.perString));
        if (!(typed >= 1))
            return "I LED per stringa devono essere almeno 1.";
        perString = static_cast<int>(std::min(typed, count));
    }
    res.perString = perString;
    res.proposed = !typedPerString;
    res.strings = (res.leds + perString - 1) / perString;

    const int full = res.leds / perString;
    const int rest = res.leds % perString;
    res.kinds.resize(rest ? 2 : 1);
    if (const auto why = computeString(plan.supply, vfText, vf, ma, perString, in, res.kinds[0]); !why.empty()) {
        if (res.kinds[0].series.resistance <= 0 && perString > 1)
            return why + " Con questa alimentazione al massimo " + std::to_string(proposal) + " LED per stringa.";
        return why;
    }
    res.kinds[0].count = full;
    if (rest) {
        if (const auto why = computeString(plan.supply, vfText, vf, ma, rest, in, res.kinds[1]); !why.empty())
            return why;
        res.kinds[1].count = 1;
    }
    if (std::any_of(res.kinds.begin(), res.kinds.end(), [](const StringResult& s) { return s.lowHeadroom; }))
        res.notices.push_back("Margine scarso: i LED di una stringa prendono più " + percent(ledShareLimit, "del ") +
                              " dell'alimentazione; "
                              "la luce cambierà con la tensione. La resistenza indicata è il valore E12 "
                              "superiore, che tiene la corrente sotto quella scelta.");

    res.wiringText = counted(res.strings, "stringa", "stringhe");
    if (res.kinds.size() == 1)
        res.wiringText += " da " + std::to_string(perString) + " LED";
    else
        res.wiringText += ": " + std::to_string(full) + " da " + std::to_string(perString) + " LED e 1 da " +
                          std::to_string(rest) + " LED";
    for (const auto& s : res.kinds) {
        res.current += s.count * s.current;
        res.ledPower += s.count * s.leds * vf * s.current;
        res.resistorPower += s.count * s.power;
    }
    res.currentText = plantext::current(res.current, in.sep);
    return {};
}

std::string supplyReasonFor(double s, std::string_view sep)
{
    if (!(s > 0))
        return "La tensione di alimentazione deve essere maggiore di zero.";
    if (s > maxSupplyVolts)
        return "La tensione di alimentazione è fuori scala: al massimo " + volts(maxSupplyVolts, sep) + ".";
    return {};
}

void fillTotals(double supply, PlanResult& result, std::string_view sep)
{
    Totals& t = result.totals;
    for (const auto& g : result.groups) {
        if (!g.possible()) {
            ++t.impossible;
            continue;
        }
        ++t.groups;
        t.leds += g.leds;
        t.resistors += g.strings;
        t.current += g.current;
        t.ledPower += g.ledPower;
    }
    t.power = supply * t.current;
    if (t.power > 0)
        t.efficiency = t.ledPower / t.power;
    t.currentText = plantext::current(t.current, sep);
    t.powerText = watts(t.power, sep);
    t.ledPowerText = watts(t.ledPower, sep);
    t.efficiencyText = t.efficiency ? rounded(*t.efficiency * 100, 2, sep) + " %" : std::string();
}

std::string hoursText(double hours, std::string_view sep)
{
    if (hours < 1)
        return counted(std::max(1LL, std::llround(hours * 60)), "minuto", "minuti");
    const std::string h = rounded(hours, 2, sep);
    return h + (h == "1" ? " ora" : " ore");
}

SupplyVerdict adapterVerdict(const Supply& supply, double amps, std::string_view sep)
{
    SupplyVerdict v;
    const double loadMa = amps * 1000;
    if (!isBlank(supply.ratingMa))
        if (const double rating = readNumber(supply.ratingMa); rating > 0 && rating <= 1e9)
            v.ratingAmps = rating / 1000;
    const std::string load = "il carico è " + plantext::current(amps, sep);
    if (v.ratingAmps && amps <= adapterMaxLoad * *v.ratingAmps) {
        v.text = "L'alimentatore basta: " + load + ", " + percent(amps / *v.ratingAmps, "il ") +
                 " della corrente nominale (" + plantext::current(*v.ratingAmps, sep) + ").";
        return v;
    }
    const double needed = loadMa / adapterMaxLoad;
    const auto* next = std::find_if(adapterRatings.begin(), adapterRatings.end(),
                                    [&](double r) { return r >= needed * (1 - 1e-12); });
    const std::string margin = " (" + load + ", con un margine " + percent(1 - adapterMaxLoad, "del ") + ").";
    if (next == adapterRatings.end()) {
        v.ok = false;
        v.text = "Il carico, " + plantext::current(amps, sep) +
                 ", è troppo per un alimentatore comune: dividere la scena su più alimentatori.";
        return v;
    }
    v.neededRatingMa = *next;
    const std::string buy = "un alimentatore da almeno " + plantext::current(*next / 1000, sep);
    if (v.ratingAmps) {
        v.ok = false;
        v.text = "L'alimentatore non basta: " + load + ", oltre " + percent(adapterMaxLoad, "il ") +
                 " della corrente nominale (" +
                 plantext::current(*v.ratingAmps, sep) + "). Serve " + buy + ".";
    } else {
        v.text = "Serve " + buy + margin;
    }
    return v;
}

SupplyVerdict batteryVerdict(const Plan& plan, double amps, std::string_view sep)
{
    SupplyVerdict v;
    v.note = "Stima: si conta " + percent(batteryUsableShare, "il ") +
             " della capacità dichiarata, perché sotto carico una pila ne rende meno "
             "e, mentre si scarica, la tensione cala e con lei la corrente: la luce si affievolisce prima "
             "della fine.";
    const double capacity = readNumber(plan.supply.capacityMah);
    if (!(capacity > 0) || capacity > 1e9) {
        v.text = "Indicare la capacità della batteria, in mAh, per stimare le ore di luce.";
        return v;
    }
    const double hours = capacity * batteryUsableShare / (amps * 1000);
    v.hours = hours;
    v.text = "Circa " + hoursText(hours, sep) + " di luce";
    const double perEvening = readNumber(plan.eveningHours);
    if (perEvening > 0 && perEvening <= 24) {
        v.evenings = std::floor(hours / perEvening * (1 + 1e-12));
        const std::string evening = " da " + hoursText(perEvening, sep);
        v.text += *v.evenings < 1 ? ": non basta per una sera" + evening
                                  : ": " + counted(static_cast<long long>(*v.evenings), "sera", "sere") + evening;
    }
    v.text += ".";
    return v;
}

}  // namespace

std::optional<int> proposedPerString(const Supply& supply, const Group& group)
{
    Group blank = group;
    blank.perString.clear();
    const double s = readNumber(supply.voltage);
    if (!supplyReasonFor(s, ".").empty())
        return std::nullopt;
    Module1::startupFill();
    GroupResult res;
    if (!computeGroup(Plan{supply, {}, {}}, blank, Reading{s, "."}, res).empty())
        return std::nullopt;
    return res.perString;
}

PlanResult computePlan(const Plan& plan, std::string_view decimalSeparator)
{
    Module1::startupFill();
    PlanResult result;
    const std::string_view sep = decimalSeparator;
    const Supply& supply = plan.supply;
    const double s = readNumber(supply.voltage);

    addNotice(result.supplyNotices, readingNotice(fieldSupplyVoltage, supply.voltage, "V", sep));
    if (supply.kind == SupplyKind::Adapter) {
        addNotice(result.supplyNotices, readingNotice(fieldRating, supply.ratingMa, "mA", sep));
    } else {
        addNotice(result.supplyNotices, readingNotice(fieldCapacity, supply.capacityMah, "mAh", sep));
        addNotice(result.supplyNotices, readingNotice(fieldEveningHours, plan.eveningHours, "h", sep));
    }
    result.supplyReason = supplyReasonFor(s, sep);
    const Reading in{result.supplyReason.empty() ? s : 0, sep};

    result.groups.resize(plan.groups.size());
    for (std::size_t i = 0; i < plan.groups.size(); ++i) {
        GroupResult& g = result.groups[i];
        g.reason = computeGroup(plan, plan.groups[i], in, g);
        if (!g.possible()) {
            // Nothing of an impossible group may reach a total.
            GroupResult kept;
            kept.reason = std::move(g.reason);
            kept.notices = std::move(g.notices);
            g = std::move(kept);
        }
    }
    fillTotals(in.supply, result, sep);

    if (!result.supplyReason.empty()) {
        result.verdict.ok = false;
        result.verdict.text = result.supplyReason;
    } else if (result.totals.current <= 0) {
        result.verdict.text = "Nessun gruppo da accendere.";
    } else if (supply.kind == SupplyKind::Adapter) {
        result.verdict = adapterVerdict(supply, result.totals.current, sep);
    } else {
        result.verdict = batteryVerdict(plan, result.totals.current, sep);
    }
    return result;
}

std::string resistorText(double ohms, std::string_view decimalSeparator)
{
    if (ohms >= 1e6)
        return displayText(ohms / 1e6, decimalSeparator) + " MOhm";
    if (ohms >= 1e3)
        return displayText(ohms / 1e3, decimalSeparator) + " kOhm";
    return displayText(ohms, decimalSeparator) + " Ohm";
}
