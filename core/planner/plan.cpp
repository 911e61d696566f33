#include "core/planner/plan.h"

#include <algorithm>
#include <cctype>
#include <array>
#include <charconv>
#include <cmath>
#include <future>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

#include "core/calculator/notice.h"
#include "core/shared/figures.h"
#include "core/planner/plan_cycle.h"
#include "core/planner/plan_result.h"
#include "core/planner/plan_supply.h"
#include "core/planner/plan_wire.h"
#include "core/shared/enumtable.h"
#include "core/shared/module1.h"
#include "core/shared/numtext.h"
#include "core/shared/plan_text.h"

using namespace plantext;

// ---------------------------------------------------------------------------
// Presets

namespace {

// Label capacities are typical figures of alkaline AA cells and 9 V blocks,
// sealed lead-acid batteries, NiMH AA cells and a pocket power bank. The
// later presets come last, so that the earlier keep their places.
constexpr std::array<SupplyPreset, 9> supplies = {{
    {"3 pile stilo AA", SupplyKind::Battery, "4.5", "2500", Chemistry::Alkaline},
    {"USB", SupplyKind::Adapter, "5", ""},
    {"pila transistor", SupplyKind::Battery, "9", "500", Chemistry::Alkaline},
    {"alimentatore", SupplyKind::Adapter, "12", ""},
    {"batteria al piombo", SupplyKind::Battery, "12", "7000", Chemistry::Lead},
    {"alimentatore", SupplyKind::Adapter, "24", ""},
    {"trasformatore", SupplyKind::Transformer, "12", ""},
    {"power bank", SupplyKind::PowerBank, "5", "10000"},
    {"4 pile stilo AA ricaricabili NiMH", SupplyKind::Battery, "4.8", "2000", Chemistry::NiMH},
}};

// Typical forward voltages of 5 mm LEDs at 20 mA: about 2 V for the
// AlGaInP colours (red, orange, yellow), about 3.2 V for the InGaN ones
// (green, blue, and white and warm white, which are blue chips under a
// phosphor), a little more for near-UV. The ranges take in what the
// datasheets of such LEDs give from the smallest current to the largest;
// green reaches down to 1.8 V because the older GaP green is still sold.
constexpr std::array<LedColourInfo, 9> colours = {{
    {LedColour::Rosso, "rosso", "2.0", 1.6, 2.4, "rosso", "rossi"},
    {LedColour::Arancione, "arancione", "2.0", 1.7, 2.5, "arancione", "arancioni"},
    {LedColour::Giallo, "giallo", "2.1", 1.7, 2.5, "giallo", "gialli"},
    {LedColour::Verde, "verde", "3.2", 1.8, 3.6, "verde", "verdi"},
    {LedColour::Blu, "blu", "3.2", 2.5, 3.7, "blu", "blu"},
    {LedColour::Bianco, "bianco", "3.2", 2.7, 3.6, "bianco", "bianchi"},
    {LedColour::BiancoCaldo, "bianco caldo", "3.2", 2.7, 3.6, "bianco caldo", "bianchi caldi"},
    {LedColour::UV, "UV", "3.4", 2.9, 4.0, "UV", "UV"},
    {LedColour::Altro, "altro", "", 0, 0, "di altro colore", "di altro colore"},
}};
static_assert(enumtable::completeTable(colours, &LedColourInfo::colour));

}  // namespace

std::span<const SupplyPreset> supplyPresets() { return supplies; }

std::string supplyPresetLabel(const SupplyPreset& preset, std::string_view decimalSeparator)
{
    // A transformer's label gives an alternating voltage.
    const std::string v = volts(readPlanNumber(preset.voltage), decimalSeparator);
    return v + (supplyKindInfo(preset.kind).alternating ? "~" : "") + " — " + std::string(preset.name);
}

Supply presetSupply(const SupplyPreset& preset)
{
    return {preset.kind, std::string(preset.voltage), "", std::string(preset.capacityMah), preset.chemistry};
}

std::optional<std::size_t> matchingSupplyPreset(const Supply& supply)
{
    const double v = readPlanNumber(supply.voltage);
    for (std::size_t i = 0; i < supplies.size(); ++i)
        if (supplies[i].kind == supply.kind && readPlanNumber(supplies[i].voltage) == v &&
            (!supplyKindInfo(supply.kind).cells || supplies[i].chemistry == supply.chemistry))
            return i;
    return std::nullopt;
}

std::span<const LedColourInfo> ledColours() { return colours; }

const LedColourInfo& ledColourInfo(LedColour colour) { return enumtable::row(colours, colour); }

std::optional<LedColour> ledColourNamed(std::string_view name)
{
    return enumtable::named(colours, &LedColourInfo::name, name, &LedColourInfo::colour);
}

// ---------------------------------------------------------------------------
// Reading

double readPlanNumber(std::string_view text) { return scanNumber(text, DecimalMark::PointOrComma).value; }

CentimetreReading readCentimetres(std::string_view text)
{
    const NumberScan scan = scanNumber(text, DecimalMark::PointOrComma);
    std::string_view unit = text.substr(std::min(scan.end, text.size()));
    while (!unit.empty() && (unit.front() == ' ' || unit.front() == '\t'))
        unit.remove_prefix(1);
    while (!unit.empty() && (unit.back() == ' ' || unit.back() == '\t' || unit.back() == '.'))
        unit.remove_suffix(1);
    struct Scale {
        std::string_view unit;
        double centimetres;
    };
    static constexpr Scale scales[] = {{"", 1}, {"cm", 1}, {"m", 100}, {"mm", 0.1}};
    for (const Scale& s : scales)
        if (scan.found && unit.size() == s.unit.size() &&
            std::equal(unit.begin(), unit.end(), s.unit.begin(),
                       [](char a, char b) { return std::tolower(static_cast<unsigned char>(a)) == b; }))
            return {scan.value * s.centimetres, {}};
    return {scan.value, scan.found ? std::string(unit) : std::string()};
}

// ---------------------------------------------------------------------------
// Computation

namespace {

// Limits that keep every product and sum finite: no LED takes 10 A and no
// presepio runs on more than mains voltage.
constexpr double maxCurrentMa = 10000;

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

// What feeds a group: the voltage its strings are worked out at, and the
// supply's low and high ends as the group sees them.
struct Reading {
    double supply = 0;
    std::string_view sep;
    double low = supply;
    double high = supply;
    const SupplyKindInfo* kind = nullptr;  // what names its ends
    bool sizedForHigh = false;  // the resistor is chosen for the high end
    // Fed by a rail, named as sentences name it ("seconda linea", "linea 5
    // V"): low and high are what it gives then. Empty on the supply.
    std::string_view rail{};
};

// A value as the calculator would be given it: the shortest text that
// readNumber reads back as the same double ("4.5", "3.2").
std::string calculatorText(double x)
{
    char buf[32];
    const auto res = std::to_chars(buf, buf + sizeof buf, x);
    return std::string(buf, res.ptr);
}

// The value found for the string: the match, or when nothing matched the
// exact value to three digits, as it would be measured.
std::string foundText(const StringResult& s, std::string_view sep)
{
    const auto threeDigits = [](double r) {
        const double unit = std::pow(10.0, std::floor(std::log10(r)) - 2);
        return std::round(r / unit) * unit;
    };
    return resistorText(s.series.matched ? s.series.standardValue : threeDigits(s.series.resistance), sep);
}

// The planner's cell for the resistor: which value was found, which is used.
std::string choiceText(const StringResult& s, std::string_view sep)
{
    if (!s.safeValue)
        return s.chosenText;
    if (s.series.matched && s.series.standardValue == *s.safeValue)
        return s.chosenText + " (già sicuro)";
    return foundText(s, sep) + " (sicuro: " + s.chosenText + ")";
}

// What the chosen resistor makes of the string at the nominal voltage.
void useResistor(double ohms, double drop, std::string_view sep, StringResult& out)
{
    out.chosen = ohms;
    out.chosenText = resistorText(out.chosen, sep);
    out.current = drop / out.chosen;
    out.power = out.current * out.current * out.chosen;
    out.chosenRating = buyableRating(out.power, sep);
    out.currentText = plantext::current(out.current, sep);
    out.powerText = watts(out.power, sep);
    out.bands = drawBands(decomposeLabel(cellLabel(out.chosen)), sep);
    out.bandsText = describeDrawing(out.bands);
}

// "15,5–28,1 mA": a current at the low and the high end.
std::string rangeOfCurrents(double low, double high, std::string_view sep)
{
    if (low == high)
        return plantext::current(low, sep);
    if (low < 1 && high < 1)
        return figures::number(low * 1000, sep) + "–" + figures::number(high * 1000, sep) + " mA";
    return plantext::current(low, sep) + "–" + plantext::current(high, sep);
}

// A voltage of the range as sentences say it: three digits.
std::string endVolts(double v, std::string_view sep) { return figures::volts(v, sep); }

// How a sentence names the supply at one of its ends, and what the group
// gets there: "A batteria carica, 4,8 V", "A batteria scarica (seconda linea a 4 V)".
std::string endCalled(const Reading& in, bool high)
{
    const double v = high ? in.high : in.low;
    const std::string_view when = high ? in.kind->highEnd : in.kind->lowEnd;
    if (!in.rail.empty())
        return std::string(when) + " (" + std::string(in.rail) + " a " + endVolts(v, in.sep) + ")";
    return std::string(when) + ", " + endVolts(v, in.sep);
}

// A string's current as a hobbyist's meter shows it: below a tenth of a
// microampere, nothing.
double shownAmps(double amps) { return amps < 1e-7 ? 0 : amps; }

// What the sentences about one kind of string call it.
std::string stringCalled(const StringResult& s)
{
    return (s.count > 1 ? "ogni stringa da " : "la stringa da ") + std::to_string(s.leds) + " LED";
}

// A string's figures at the supply's ends from its currents there: the
// range, the marks and the power in its resistor at the high end. The class
// that power needs is handed back; only a higher power can need a larger
// one, and `hot` says that it does.
std::string markEnds(double low, double high, bool pastMax, std::string_view sep, StringResult& s)
{
    s.currentLow = low;
    s.currentHigh = high;
    s.rangeText = rangeOfCurrents(low, high, sep);
    s.overMax = pastMax;
    s.darkLow = low < lowestPlausibleMa / 1000;
    s.powerHigh = high * high * s.chosen;
    std::string highRating = s.powerHigh > s.power ? buyableRating(s.powerHigh, sep) : s.chosenRating;
    s.hot = highRating != s.chosenRating;
    return highRating;
}

// The string at the supply's ends. On a supply that sits at its high end a
// resistor that would drive the string past the LED's maximum there is
// raised, and the notices say so; on the others the marks and rangeNotices
// say what would be safe. On every supply a resistor that would heat there
// gets the next class.
void fillStringRange(double vf, double ma, const Reading& in, StringResult& out, GroupResult& res)
{
    const double leds = out.leds * vf;
    const double limit = std::max(ledMaximumMa, ma) / 1000;
    const auto at = [&](double v) { return shownAmps(stringAmps(out.curve, out.leds, out.chosen, v)); };
    const auto past = [&](double amps) { return amps > limit * (1 + 1e-9); };
    const auto limitText = [&] {
        return ma > ledMaximumMa ? "oltre i " + figures::number(ma, in.sep) + " mA scelti"
                                 : "oltre i " + figures::number(ledMaximumMa, in.sep) + " mA che regge un LED";
    };
    // The smallest E12 value that keeps the string at its own current at the
    // high end; 0 when none is needed or none is large enough.
    double safe = 0;
    if (past(at(in.high)))
        if (const std::optional<double> up = nextValueUp((in.high - leds) / (ma / 1000)))
            safe = *up;
    if (in.sizedForHigh && safe > out.chosen) {
        const std::string found = foundText(out, in.sep);
        const std::string before = resistorText(out.chosen, in.sep);
        const double beforeHigh = at(in.high);
        useResistor(safe, in.supply - leds, in.sep, out);
        out.curve.amps = out.current;
        out.raisedForHigh = true;
        out.choiceText = found + " (sicuro fino a " + endVolts(in.high, in.sep) + ": " + out.chosenText + ")";
        res.notices.push_back(endCalled(in, true) + ", con " + before + " " + stringCalled(out) +
                              " prenderebbe " + plantext::current(beforeHigh, in.sep) + ", " + limitText() +
                              ": si usa " + out.chosenText + ", che lì dà " + plantext::current(at(in.high), in.sep) +
                              " e a " + endVolts(in.supply, in.sep) + " " + out.currentText +
                              ". Con meno LED per stringa la luce cambia meno con la tensione.");
    }
    const std::string highRating = markEnds(at(in.low), at(in.high), past(at(in.high)), in.sep, out);

    if (out.overMax) {
        std::string notice = endCalled(in, true) + ", " + stringCalled(out) + " prende " +
                             plantext::current(out.currentHigh, in.sep) + ", " + limitText();
        if (safe > 0)
            notice += ": sicuro fino a " + endVolts(in.high, in.sep) + " con " + resistorText(safe, in.sep);
        res.rangeNotices.push_back(notice + ".");
    }
    if (out.darkLow)
        res.rangeNotices.push_back(endCalled(in, false) + ", " + stringCalled(out) +
                                   (out.currentLow >= ledDarkMa / 1000
                                        ? " prende solo " + plantext::current(out.currentLow, in.sep) +
                                                             ": quasi spenta."
                                                       : " resta spenta."));
    if (out.hot) {
        const std::string heat = "Resistenza da " + out.chosenText + ": scalda (" + watts(out.powerHigh, in.sep) +
                                 " alla tensione più alta, " + endVolts(in.high, in.sep) + ")";
        // A resistor buried in moss at the top of the supply's range must
        // still have half its rating spare, whatever the supply.
        out.chosenRating = highRating;
        res.rangeNotices.push_back(heat + ": serve la classe " + highRating + ".");
    }
}

// One kind of string: n LEDs, the resistor computeSeries gives for it, and
// what the chosen resistor makes of it. An empty reason means it can be built.
std::string computeString(LedColour colour, double vf, double ma, int n, const Reading& in, StringResult& out)
{
    // The current is written as a person would type it in amperes, 15 digits
    // at most, as every calculator test gives it.
    const SeriesInput input{calculatorText(in.supply), calculatorText(vf), signedText(ma / 1000),
                            std::to_string(n)};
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
        if (!out.safeValue) {
            // A resistance past any prefix would be said with an exponent: its size is the point.
            const std::string value = series->resistance < 1e12 ? ", " + series->exactText + " Ohm," : "";
            return "La resistenza richiesta" + value +
                   " supera il valore più alto della tabella (82 MOhm): la corrente è troppo bassa.";
        }
        out.safeText = resistorText(*out.safeValue, in.sep);
    }
    useResistor(series->matched && !out.lowHeadroom ? series->standardValue : *out.safeValue, drop, in.sep, out);
    out.choiceText = choiceText(out, in.sep);
    out.curve = anchoredCurve(colour, vf, out.current);
    return {};
}

void addNotice(std::vector<std::string>& notices, std::string notice)
{
    if (!notice.empty())
        notices.push_back(std::move(notice));
}

std::string plannerReading(std::string_view field, std::string_view text, Unit unit, std::string_view sep)
{
    return readingSentence(field, text, unit, ReadingRules::Planner, sep);
}

// A current the row can use that is hardly what was meant; "" for 1-30 mA.
std::string currentNotice(double ma, std::string_view sep)
{
    const std::string name = std::string(fieldCurrent) + ": " + figures::number(ma, sep) + " mA";
    if (ma < lowestPlausibleMa) {
        // "0.02", the calculator's ampere habit, is most likely 20 mA.
        const double asAmperes = ma * 1000;
        if (asAmperes >= lowestPlausibleMa && asAmperes <= highestPlausibleMa)
            return name + " sono troppo pochi per accendere un LED: sembra un valore in ampere, forse " +
                   figures::number(asAmperes, sep) + " mA?";
        return name + " sono meno di " + figures::number(lowestPlausibleMa, sep) + " mA: un LED così si vede appena.";
    }
    if (ma > 1000)
        return name + " sono troppi per un LED; la corrente va in milliampere.";
    if (ma > highestPlausibleMa)
        return name + " sono più dei " + figures::number(highestPlausibleMa, sep) +
               " mA che regge un LED di segnalazione; un LED di potenza vuole un alimentatore a corrente "
               "costante, non una resistenza.";
    return {};
}

// A typed forward voltage far from what LEDs of the colour are sold with.
std::string forwardVoltageNotice(const LedColourInfo& colour, double vf, std::string_view sep)
{
    if (colour.highestVf <= 0 || (vf >= colour.lowestVf && vf <= colour.highestVf))
        return {};
    return std::string(fieldForwardVoltage) + ": " + volts(vf, sep) + " è lontano dai valori di un LED " +
           std::string(colour.name) + " (tra " + figures::number(colour.lowestVf, sep) + " e " +
           volts(colour.highestVf, sep) + "): controllare la tensione o il colore.";
}

// Why the group cannot be lit, or "" when it can; on success res holds every
// string and the group's sums.
std::string computeGroup(const Group& group, const Reading& in, GroupResult& res)
{
    const auto& colour = ledColourInfo(group.colour);
    const bool typedVf = !isBlank(group.forwardVoltage);
    const std::string vfText = typedVf ? group.forwardVoltage : std::string(colour.typicalVf);
    addNotice(res.notices, plannerReading(fieldForwardVoltage, group.forwardVoltage, Unit::Volt, in.sep));
    addNotice(res.notices, plannerReading(fieldCurrent, group.currentMa, Unit::Milliampere, in.sep));
    addNotice(res.notices, plannerReading(fieldCount, group.count, Unit::Count, in.sep));
    const bool typedPerString = !isBlank(group.perString);
    addNotice(res.notices, plannerReading(fieldPerString, group.perString, Unit::Count, in.sep));

    if (in.supply <= 0)
        return "Manca una tensione di alimentazione valida.";
    if (isBlank(vfText))
        return "Indicare la tensione del LED: per il colore «altro» non c'è un valore tipico.";
    const double vf = readPlanNumber(vfText);
    res.forwardVolts = vf;
    if (!(vf > 0))
        return "La tensione del LED deve essere maggiore di zero.";
    if (vf > maxSupplyVolts)
        return "La tensione del LED è fuori scala: al massimo " + volts(maxSupplyVolts, in.sep) + ".";
    const double ma = readPlanNumber(group.currentMa);
    if (!(ma > 0))
        return "La corrente deve essere maggiore di zero.";
    if (ma > maxCurrentMa)
        return "La corrente è fuori scala: al massimo " + figures::number(maxCurrentMa, in.sep) + " mA.";
    addNotice(res.notices, currentNotice(ma, in.sep));
    if (typedVf)
        addNotice(res.notices, forwardVoltageNotice(colour, vf, in.sep));
    const double count = floorWhole(readPlanNumber(group.count));
    if (!(count >= 1))
        return "Il numero di LED deve essere almeno 1.";
    if (count > maxLedsPerGroup)
        return "Troppi LED in un gruppo: al massimo " + std::to_string(maxLedsPerGroup) + ".";
    if (vf >= in.supply)
        return "Con " + volts(in.supply, in.sep) + " non si accende un LED da " + volts(vf, in.sep) +
               ": serve più tensione.";
    res.leds = static_cast<int>(count);

    int proposal = mostPerString(in.supply, vf, res.leds);
    // A supply that sits at its high end whenever the load is light: the
    // proposal also keeps each string within the LED's maximum there with
    // the resistor chosen at the nominal, so that none has to be raised and
    // run dim for the rest of the evening.
    if (in.sizedForHigh)
        while (proposal > 1) {
            StringResult trial;
            if (!computeString(group.colour, vf, ma, proposal, in, trial).empty() ||
                stringAmps(trial.curve, proposal, trial.chosen, in.high) <= std::max(ledMaximumMa, ma) / 1000 * (1 + 1e-9))
                break;
            --proposal;
        }
    int perString = proposal;
    if (typedPerString) {
        const double typed = floorWhole(readPlanNumber(group.perString));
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
    if (const auto why = computeString(group.colour, vf, ma, perString, in, res.kinds[0]); !why.empty()) {
        if (res.kinds[0].series.resistance <= 0 && perString > 1)
            return why + " Con questa alimentazione al massimo " + std::to_string(proposal) + " LED per stringa.";
        return why;
    }
    res.kinds[0].count = full;
    if (rest) {
        if (const auto why = computeString(group.colour, vf, ma, rest, in, res.kinds[1]); !why.empty())
            return why;
        res.kinds[1].count = 1;
    }
    if (std::any_of(res.kinds.begin(), res.kinds.end(), [](const StringResult& s) { return s.lowHeadroom; }))
        res.notices.push_back("Margine scarso: i LED di una stringa prendono più " + percent(ledShareLimit, "del ") +
                              " dell'alimentazione; "
                              "la luce cambierà con la tensione. La resistenza indicata è il valore E12 "
                              "superiore, che tiene la corrente sotto quella scelta.");
    for (auto& s : res.kinds) {
        fillStringRange(vf, ma, in, s, res);
        res.rangeText += (res.rangeText.empty() ? "" : " / ") + s.rangeText;
        res.overMax = res.overMax || s.overMax;
        res.darkLow = res.darkLow || s.darkLow;
        res.hot = res.hot || s.hot;
    }

    res.wiringText = counted(res.strings, "stringa", "stringhe");
    if (res.kinds.size() == 1)
        res.wiringText += " da " + std::to_string(perString) + " LED";
    else
        res.wiringText += ": " + std::to_string(full) + " da " + std::to_string(perString) + " LED e 1 da " +
                          std::to_string(rest) + " LED";
    double hottest = 0;
    for (const auto& s : res.kinds) {
        res.choiceText += (res.choiceText.empty() ? "" : " / ") + s.choiceText;
        hottest = std::max(hottest, s.power);
        res.current += s.count * s.current;
        res.ledPower += s.count * s.leds * vf * s.current;
        res.resistorPower += s.count * s.power;
    }
    res.currentText = plantext::current(res.current, in.sep);
    if (hottest >= hotResistorWatts)
        res.notices.push_back("Resistenza: dissipa " + watts(hottest, in.sep) +
                              " e scalda troppo; meglio più LED in serie, una tensione più bassa o un "
                              "alimentatore a corrente costante.");
    return {};
}

// ---------------------------------------------------------------------------
// Ready-made parts

// What a part's label calls it in a reason: "una striscia da 12 V".
std::string partCalled(GroupKind kind, double rated, std::string_view sep)
{
    return filled(groupKindInfo(kind).called, {{"volts", volts(rated, sep)}});
}

// Why a part cannot run on feed volts, or "" when it can.
std::string voltageFit(GroupKind kind, double rated, double feed, std::string_view sep)
{
    const std::string on = "Con " + volts(feed, sep) + " ";
    const bool dark = feed < plansupply::partLowestVolts(kind, rated);
    const bool burns = feed > plansupply::partHighestVolts(kind, rated);
    // Above its highest a flickering LED gets its own resistor (ownResistors).
    if (groupKindInfo(kind).ratedIsHighest) {
        if (dark)
            return on + partCalled(kind, rated, sep) + " non si accende: vuole almeno " +
                   volts(flickerLowestVolts, sep) + ".";
        return {};
    }
    const double low = rated * (1 - partVoltageTolerance);
    const double high = rated * (1 + partVoltageTolerance);
    const std::string range = " (va bene tra " + figures::number(low, sep) + " e " + figures::number(high, sep) + " V)";
    if (dark && groupKindInfo(kind).resistorAbove)
        return on + partCalled(kind, rated, sep) + " non si accende: vuole la sua tensione, " + volts(rated, sep) +
               range + "; la sua resistenza è già montata per quella, e con meno tensione resta fioco o spento: "
               "una resistenza in più toglie tensione, non ne aggiunge.";
    if (dark)
        return on + partCalled(kind, rated, sep) + " non si accende: vuole la sua tensione, " + volts(rated, sep) +
               range + ".";
    if (burns)
        return on + partCalled(kind, rated, sep) + " si brucia: vuole la sua tensione, " + volts(rated, sep) + range +
               (groupKindInfo(kind).feminine ? "; altrimenti va messa" : "; altrimenti va messo") +
               " sulla seconda linea.";
    return {};
}

// A part at the supply's ends: its current is constant inside its window,
// nothing below it, and above it the part burns.
void fillPartRange(GroupKind kind, double rated, const Reading& in, GroupResult& res)
{
    res.darkLow = in.low < plansupply::partLowestVolts(kind, rated);
    res.overMax = in.high > plansupply::partHighestVolts(kind, rated);
    res.rangeText = (res.darkLow ? "0–" : "") + res.currentText;
    if (res.overMax)
        res.rangeText += ", brucia a " + endVolts(in.high, in.sep);
    const bool upTo = groupKindInfo(kind).ratedIsHighest;
    const double lowest = upTo ? flickerLowestVolts : rated * (1 - partVoltageTolerance);
    const double highest = upTo ? rated : rated * (1 + partVoltageTolerance);
    if (res.darkLow)
        res.rangeNotices.push_back(endCalled(in, false) + ", " + partCalled(kind, rated, in.sep) +
                                   " non si accende: vuole almeno " + endVolts(lowest, in.sep) + ".");
    if (!res.overMax)
        return;
    // A pre-wired or flickering LED gets no resistor of its own here (see
    // computePart): the notice says why, and for a flickering LED, which
    // works without one at the label, the value that would keep it safe.
    std::string why = "; meglio un alimentatore stabilizzato o la seconda linea.";
    if (groupKindInfo(kind).resistorAbove && !upTo)
        why = "; una resistenza in più scelta per quella tensione lo lascerebbe fioco alla sua: meglio un "
              "alimentatore stabilizzato o la seconda linea.";
    else if (groupKindInfo(kind).resistorAbove && res.pieces > 0 && in.high > flickerForwardVolts)
        if (const std::optional<double> safe =
                nextValueUp((in.high - flickerForwardVolts) / (res.current / res.pieces)))
            why = ". Alla tensione dell'etichetta non serve una resistenza; per stare sicuri anche a " +
                  endVolts(in.high, in.sep) + ", ogni pezzo può averne una da " + resistorText(*safe, in.sep) +
                  ", oppure un alimentatore stabilizzato o la seconda linea.";
    res.rangeNotices.push_back(endCalled(in, true) + ", " + partCalled(kind, rated, in.sep) +
                               " si brucia: regge al massimo " + endVolts(highest, in.sep) + why);
}

// Pieces on a supply above their highest (a flickering LED: or only at its
// high end, on a supply that sits there), each with its own resistor: one
// string of one "LED" of the piece's voltage, so that the value, the class
// and the bands are the calculator's as a string's are. Its current follows
// the supply in a straight line (the piece's own voltage held), and on a
// supply that sits at its high end the value is raised as a string's is.
std::string ownResistors(const Group& group, double rated, double ma, const Reading& in, GroupResult& res)
{
    const GroupKind kind = group.kind;
    const bool flicker = groupKindInfo(kind).ratedIsHighest;
    const double vf = flicker ? flickerForwardVolts : rated;
    StringResult s;
    if (auto why = computeString(group.colour, vf, ma, 1, in, s); !why.empty())
        return why;
    s.count = res.pieces;
    const double limit = std::max(ledMaximumMa, ma) / 1000;
    const auto at = [&](double v) { return std::max(0.0, (v - vf) / s.chosen); };
    const auto past = [&](double amps) { return amps > limit * (1 + 1e-9); };
    if (in.sizedForHigh && past(at(in.high)))
        if (const std::optional<double> up = nextValueUp((in.high - vf) / (ma / 1000)); up && *up > s.chosen) {
            useResistor(*up, in.supply - vf, in.sep, s);
            s.raisedForHigh = true;
            s.choiceText = s.chosenText;
        }
    const std::string highRating = markEnds(at(in.low), at(in.high), past(at(in.high)), in.sep, s);

    const std::string each = "ogni pezzo con la sua resistenza da " + s.chosenText;
    // Within its highest at the label: the end that burns it is named.
    std::string atHighEnd;
    if (in.supply <= plansupply::partHighestVolts(kind, rated)) {
        std::string when(in.kind->highEnd);
        if (!when.empty() && when[0] >= 'A' && when[0] <= 'Z')
            when[0] = static_cast<char>(when[0] - 'A' + 'a');
        atHighEnd = ", ma " + when + " l'alimentazione arriva a " + endVolts(in.high, in.sep);
    }
    res.wiringText = res.wiringText.empty() ? each : res.wiringText + ", " + each;
    res.notices.push_back(
        "Con " + volts(in.supply, in.sep) + " " + partCalled(kind, rated, in.sep) +
        (flicker ? " regge al massimo " + volts(rated, in.sep) + atHighEnd + ": ogni pezzo ha la sua resistenza da " +
                       s.chosenText +
                       " (" + s.chosenRating + "), per circa " + volts(vf, in.sep) + " e " +
                       figures::number(ma, in.sep) +
                       " mA; una sola resistenza per più LED tremolanti li farebbe tremolare insieme."
                 : " vuole la sua tensione: ogni pezzo ha in serie una resistenza in più da " + s.chosenText + " (" +
                       s.chosenRating + "), per i " + volts(in.supply - vf, in.sep) + " di troppo a " +
                       figures::number(ma, in.sep) + " mA."));
    if (s.overMax)
        res.rangeNotices.push_back(endCalled(in, true) + ", ogni pezzo prende " +
                                   plantext::current(s.currentHigh, in.sep) + ", oltre i " +
                                   figures::number(limit * 1000, in.sep) + " mA che regge.");
    if (s.darkLow)
        res.rangeNotices.push_back(endCalled(in, false) + ", ogni pezzo prende solo " +
                                   plantext::current(s.currentLow, in.sep) + ": quasi spento.");
    if (s.hot) {
        s.chosenRating = highRating;
        res.rangeNotices.push_back("Resistenza da " + s.chosenText + ": scalda (" + watts(s.powerHigh, in.sep) +
                                   " alla tensione più alta, " + endVolts(in.high, in.sep) + "): serve la classe " +
                                   highRating + ".");
    }
    res.current = res.pieces * s.current;
    res.resistorPower = res.pieces * s.power;
    res.currentText = plantext::current(res.current, in.sep);
    res.choiceText = s.choiceText;
    res.rangeText = s.rangeText;
    res.overMax = s.overMax;
    res.darkLow = s.darkLow;
    res.hot = s.hot;
    res.pieceResistor = std::move(s);
    return {};
}

// A part's figure that must be above zero and within a limit; "" when it is.
std::string positiveWithin(double x, double limit, std::string_view what, std::string_view unit, std::string_view sep)
{
    if (!(x > 0))
        return std::string(what) + " deve essere maggiore di zero.";
    if (x > limit)
        return std::string(what) + " è fuori scala: al massimo " + figures::number(limit, sep) + " " + std::string(unit) +
               ".";
    return {};
}

// Why a ready-made part cannot be lit, or "" when it can; res holds its
// current, its pieces and how it is wired.
std::string computePart(const Group& group, const Reading& in, GroupResult& res)
{
    const GroupKind kind = group.kind;
    const bool strip = usesFigure(group, GroupFigure::Segment);  // cut in segments by its length
    const bool byWatts = !usesFigure(group, GroupFigure::Current);
    addNotice(res.notices, plannerReading(figureName(kind, GroupFigure::RatedVoltage), group.ratedVoltage, Unit::Volt,
                                          in.sep));
    if (!byWatts)
        addNotice(res.notices,
                  plannerReading(figureName(kind, GroupFigure::Current), group.currentMa, Unit::Milliampere, in.sep));
    if (usesFigure(group, GroupFigure::Count))
        addNotice(res.notices, plannerReading(figureName(kind, GroupFigure::Count), group.count, Unit::Count, in.sep));

    if (in.supply <= 0)
        return "Manca una tensione di alimentazione valida.";
    if (isBlank(group.ratedVoltage))
        return groupKindInfo(kind).ratedIsHighest ? "Indicare la tensione più alta che regge il LED tremolante (di solito 5,5 V)."
                                          : "Indicare la tensione nominale, quella scritta sull'etichetta.";
    const double rated = readPlanNumber(group.ratedVoltage);
    if (auto why = positiveWithin(rated, maxSupplyVolts, "La tensione nominale", "V", in.sep); !why.empty())
        return why;

    double amps = 0;
    if (strip) {
        const CentimetreReading lengthRead = readCentimetres(group.lengthCm);
        const CentimetreReading segmentRead = readCentimetres(group.segmentCm);
        const double length = lengthRead.centimetres;
        const double segment = segmentRead.centimetres;
        for (const auto& [what, read] : {std::pair{"La lunghezza della striscia", &lengthRead},
                                         std::pair{"La lunghezza del segmento", &segmentRead}})
            if (!read->unknownUnit.empty())
                res.notices.push_back(std::string(what) + ": «" + read->unknownUnit +
                                      "» non è un'unità di lunghezza che il programma conosca (cm, m, mm): letto come " +
                                      figures::number(read->centimetres, 6, in.sep) + " cm.");
        if (auto why = positiveWithin(length, maxStripCm, "La lunghezza della striscia", "cm", in.sep); !why.empty())
            return why;
        if (auto why = positiveWithin(segment, maxStripCm, "La lunghezza del segmento", "cm", in.sep); !why.empty())
            return why;
        // Strips are cut only at the marks: what is between two marks is one
        // string of LEDs and its resistor, and lights only whole.
        const double segments = std::floor(length / segment * (1 + 1e-12));
        if (segments < 1)
            return "La striscia è più corta di un segmento (" + figures::number(segment, in.sep) +
                   " cm): si taglia solo sui segni.";
        if (segments > maxLedsPerGroup)
            return "Troppi segmenti in una striscia: al massimo " + std::to_string(maxLedsPerGroup) + ".";
        res.pieces = static_cast<int>(segments);
        const double cut = segments * segment;
        if (std::fabs(cut - length) > 1e-9 * length)
            res.notices.push_back(std::string(fieldLength) + ": " + figures::number(length, in.sep) +
                                  " cm non sono un numero intero di segmenti da " + figures::number(segment, in.sep) +
                                  " cm; la striscia si taglia solo sui segni: si contano " +
                                  counted(res.pieces, "segmento", "segmenti") + ", " + figures::number(cut, 6, in.sep) +
                                  " cm.");
        if (byWatts) {
            const double perMetre = readPlanNumber(group.wattsPerMetre);
            if (auto why = positiveWithin(perMetre, maxWattsPerMetre, "La potenza al metro", "W/m", in.sep);
                !why.empty())
                return why;
            amps = perMetre * (cut / 100) / rated;
        } else {
            const double ma = readPlanNumber(group.currentMa);
            if (auto why = positiveWithin(ma, maxCurrentMa, "La corrente per segmento", "mA", in.sep); !why.empty())
                return why;
            amps = segments * ma / 1000;
        }
        res.wiringText = counted(res.pieces, "segmento", "segmenti") + " da " + figures::number(segment, in.sep) +
                         " cm (" + figures::number(cut, 6, in.sep) + " cm)";
    } else {
        const double ma = readPlanNumber(group.currentMa);
        if (auto why = positiveWithin(ma, maxCurrentMa, "La corrente", "mA", in.sep); !why.empty())
            return why;
        double pieces = 1;
        if (usesFigure(group, GroupFigure::Count)) {
            pieces = floorWhole(readPlanNumber(group.count));
            if (!(pieces >= 1))
                return "Il numero di pezzi deve essere almeno 1.";
            if (pieces > maxLedsPerGroup)
                return "Troppi pezzi in un gruppo: al massimo " + std::to_string(maxLedsPerGroup) + ".";
            res.wiringText = pieces == 1 ? "1 pezzo" : std::to_string(static_cast<int>(pieces)) + " in parallelo";
        }
        res.pieces = static_cast<int>(pieces);
        amps = pieces * ma / 1000;
    }
    // On a supply that sits at its high end whenever the load is light, a
    // flickering LED within its highest at the label still burns at that
    // end: it is given its resistor too, raised for that end as a string's
    // is. Not a pre-wired LED: a resistor sized for the high end would leave
    // it dim at its own voltage.
    const bool burnsAtHighEnd = groupKindInfo(kind).ratedIsHighest && in.sizedForHigh &&
                                in.supply > flickerForwardVolts && in.high > plansupply::partHighestVolts(kind, rated);
    if (groupKindInfo(kind).resistorAbove && (in.supply > plansupply::partHighestVolts(kind, rated) || burnsAtHighEnd))
        return ownResistors(group, rated, readPlanNumber(group.currentMa), in, res);
    if (auto why = voltageFit(kind, rated, in.supply, in.sep); !why.empty())
        return why;
    res.current = amps;
    res.currentText = plantext::current(amps, in.sep);
    fillPartRange(kind, rated, in, res);
    return {};
}

// What the box of the voltage measured with no load says when it is typed
// but not used.
void noLoadNotices(const Supply& supply, double label, std::string_view sep, std::vector<std::string>& notices)
{
    const SupplyKindInfo& kind = supplyKindInfo(supply.kind);
    if (!kind.noLoad)
        return;
    addNotice(notices, plannerReading(fieldNoLoadVoltage, supply.noLoadVoltage, Unit::Volt, sep));
    if (isBlank(supply.noLoadVoltage) || !(label > 0))
        return;
    const double v = readPlanNumber(supply.noLoadVoltage);
    const std::string_view unit = kind.alternating ? " V~" : " V";
    if (std::isfinite(v) && v < label)
        notices.push_back(std::string(fieldNoLoadVoltage) + ": " + figures::number(v, 15, sep) + std::string(unit) +
                          " è meno dei " + figures::number(label, 15, sep) + std::string(unit) +
                          " dell'etichetta, ma senza carico la tensione sale: non se ne tiene conto; misurarla "
                          "con nulla collegato.");
    else if (std::isfinite(v) && v > maxSupplyVolts)
        notices.push_back(std::string(fieldNoLoadVoltage) + ": fuori scala, al massimo " +
                          volts(maxSupplyVolts, sep) + ": non se ne tiene conto.");
}

std::string supplyReasonFor(const Supply& supply, double s, std::string_view sep)
{
    if (!(s > 0))
        return "La tensione di alimentazione deve essere maggiore di zero.";
    if (s > maxSupplyVolts)
        return "La tensione di alimentazione è fuori scala: al massimo " + volts(maxSupplyVolts, sep) + ".";
    if (supplyKindInfo(supply.kind).alternating && !supply.bridge)
        return "Senza ponte raddrizzatore la tensione alternata arriva ai LED rovesciata per metà di ogni periodo: "
               "al contrario un LED regge circa 5 V e qui ne riceverebbe " +
               figures::number(s * std::sqrt(2.0), sep) +
               " di picco, e la luce tremolerebbe 50 volte al secondo. Mettere un ponte raddrizzatore e un "
               "condensatore tra il trasformatore e i LED.";
    if (supplyKindInfo(supply.kind).range == RangeModel::Rectified) {
        const double rectified = s * std::sqrt(2.0) - bridgeDropVolts;
        if (!(rectified > 0))
            return "Un trasformatore da " + volts(s, sep) + "~ raddrizzato non dà tensione: i diodi del ponte ne "
                   "tolgono " + volts(bridgeDropVolts, sep) + ".";
        if (rectified > maxSupplyVolts)
            return "La tensione raddrizzata del trasformatore, " + figures::number(rectified, 4, sep) +
                   " V, è fuori scala: al massimo " + volts(maxSupplyVolts, sep) + ".";
    }
    return {};
}

void fillTotals(const Plan& plan, double supply, PlanResult& result, std::string_view sep)
{
    Totals& t = result.totals;
    std::vector<double> railOut(plan.rails.size(), 0.0);
    double ledGroupsPower = 0;  // what the LED groups draw where they are fed
    for (std::size_t i = 0; i < result.groups.size(); ++i) {
        const GroupResult& g = result.groups[i];
        if (!g.possible()) {
            ++t.impossible;
            continue;
        }
        ++t.groups;
        if (groupKindInfo(plan.groups[i].kind).leds)
            ledGroupsPower += g.feedVolts * g.current;
        else
            ++t.parts;
        t.leds += g.leds;
        t.resistors += g.strings + (g.pieceResistor ? g.pieces : 0);
        const auto& rail = plan.groups[i].rail;
        (rail && *rail < railOut.size() ? railOut[*rail] : t.current) += g.current;
        t.ledPower += g.ledPower;
    }
    for (std::size_t r = 0; r < railOut.size(); ++r)
        t.current += plancycle::railInput(plan.rails[r], result.rails[r], supply, railOut[r]);
    t.power = supply * t.current;
    if (ledGroupsPower > 0)
        t.efficiency = t.ledPower / ledGroupsPower;
    t.currentText = plantext::current(t.current, sep);
    t.powerText = watts(t.power, sep);
    t.ledPowerText = watts(t.ledPower, sep);
    t.efficiencyText = t.efficiency ? figures::number(*t.efficiency * 100, 2, sep) + " %" : std::string();
    // What a ready-made part loses inside is not known, so the efficiency
    // and ledPower cover the LEDs with resistors alone; beside parts, which
    // the power drawn counts, that is said.
    if (t.efficiency && t.parts > 0)
        t.efficiencyNote = "Il rendimento (" + t.efficiencyText + ") e la potenza ai LED (" + t.ledPowerText +
                           ") contano i soli LED con resistenza; la potenza assorbita, " + t.powerText +
                           ", anche " +
                           (t.parts == 1 ? "la parte già pronta, che non dice quanto ne perde."
                                         : "le parti già pronte, che non dicono quanto ne perdono.");
}

// The supply's figures beyond what can be used, each naming its box.
void supplyLimitNotices(const Plan& plan, std::vector<std::string>& notices)
{
    const auto beyond = [&](std::string_view field, const std::string& text, std::string_view unit) {
        const double value = readPlanNumber(text);
        if (std::isfinite(value) && value > maxSupplyFigure)
            notices.push_back(std::string(field) + ": " + quoted(trimmed(text)) + " supera il limite di " +
                              figures::measured(maxSupplyFigure, unit, ",") +
                              ": non se ne tiene conto.");
    };
    if (supplyKindInfo(plan.supply.kind).rated) {
        beyond(fieldRating, plan.supply.ratingMa, "mA");
        return;
    }
    beyond(fieldCapacity, plan.supply.capacityMah, "mAh");
    const double perEvening = readPlanNumber(plan.eveningHours);
    const std::string name = std::string(fieldEveningHours) + ": " + quoted(trimmed(plan.eveningHours));
    if (std::isfinite(perEvening) && perEvening > 24)
        notices.push_back(name + " è più delle 24 ore di un giorno: le sere non si contano.");
    else if (perEvening > 0 && !plansupply::eveningIsCounted(perEvening))
        notices.push_back(name + " è meno di un minuto: le sere non si contano.");
}

// The rated kinds: regulated and unregulated adapters carry their label's
// current; a transformer's winding carries transformerRmsFactor times the
// direct current it gives through its bridge.
SupplyVerdict adapterVerdict(const Supply& supply, double amps, std::string_view sep)
{
    SupplyVerdict v;
    const SupplyKindInfo& kind = supplyKindInfo(supply.kind);
    const std::string called(kind.called);
    const std::string one(kind.one);
    const double drawn = amps * kind.ratingFactor;
    const double loadMa = drawn * 1000;
    if (!isBlank(supply.ratingMa))
        if (const double rating = readPlanNumber(supply.ratingMa); rating > 0 && rating <= maxSupplyFigure)
            v.ratingAmps = rating / 1000;
    std::string load = "il carico è " + plantext::current(amps, sep);
    if (kind.alternating)
        load += " in continua, circa " + plantext::current(drawn, sep) + " nell'avvolgimento";
    if (v.ratingAmps && drawn <= adapterMaxLoad * *v.ratingAmps) {
        v.text = called + " basta: " + load + ", " + percent(drawn / *v.ratingAmps, "il ") +
                 " della corrente nominale (" + plantext::current(*v.ratingAmps, sep) + ").";
        return v;
    }
    const double needed = loadMa / adapterMaxLoad;
    const auto* next = std::find_if(adapterRatings.begin(), adapterRatings.end(),
                                    [&](double r) { return r >= needed * (1 - 1e-12); });
    const std::string margin = " (" + load + ", con un margine " + percent(1 - adapterMaxLoad, "del ") + ").";
    if (next == adapterRatings.end()) {
        v.ok = false;
        v.text = "Il carico, " + plantext::current(amps, sep) + ", è troppo per " + one +
                 " comune: dividere la scena su più " + std::string(kind.many) + ".";
        return v;
    }
    v.neededRatingMa = *next;
    // Below the smallest common rating "at least" would ask for less than is sold.
    const std::string buy = next == adapterRatings.begin() && needed < *next * (1 - 1e-12)
                                ? one + " da " + plantext::current(*next / 1000, sep) + ", il più piccolo comune"
                                : one + " da almeno " + plantext::current(*next / 1000, sep);
    if (v.ratingAmps) {
        v.ok = false;
        v.text = called + " non basta: " + load + ", oltre " + percent(adapterMaxLoad, "il ") +
                 " della corrente nominale (" +
                 plantext::current(*v.ratingAmps, sep) + "). Serve " + buy + ".";
    } else {
        v.text = "Serve " + buy + margin;
    }
    return v;
}

// The least load the supply starts with, watts: the typed one when it reads
// as a power above zero, otherwise its kind's (0: none).
double minimumLoadW(const Supply& supply)
{
    const double usual = supplyKindInfo(supply.kind).minimumLoadW;
    const double typed = readPlanNumber(supply.minimumLoadW);
    return usual > 0 && !isBlank(supply.minimumLoadW) && typed > 0 && typed <= maxSupplyFigure ? typed : usual;
}

// An electronic transformer below its minimum load does not start, or
// starts and stops: said for the whole scene or for its lightest phase.
void minimumLoadWarning(const Supply& supply, PlanResult& result, std::string_view sep)
{
    const double least = minimumLoadW(supply);
    if (!(least > 0))
        return;
    const CycleResult& cycle = result.cycle;
    const PhaseLoad* lightest = nullptr;
    for (const PhaseLoad& p : cycle.phases)
        if ((cycle.sharesTotal <= 0 || p.share > 0) && p.current > 0 && (!lightest || p.current < lightest->current))
            lightest = &p;
    const double drawn = result.range.nominal * (lightest ? lightest->current : result.totals.current);
    if (drawn >= least * (1 - 1e-9))
        return;
    const bool steady = std::all_of(cycle.phases.begin(), cycle.phases.end(),
                                    [&](const PhaseLoad& p) { return !lightest || p.current == lightest->current; });
    const std::string where = lightest && !steady ? "Nella fase «" + lightest->name + "» la scena" : "La scena";
    result.verdict.ok = false;
    result.verdict.warning = where + " assorbe " + watts(drawn, sep) + ", meno dei " + figures::watts(least, sep) +
                             " di carico minimo del trasformatore elettronico: i LED da soli non lo fanno "
                             "partire, o si accende e si spegne. Meglio un trasformatore tradizionale o un "
                             "alimentatore stabilizzato; oppure, insieme, una lampada alogena che porti il carico "
                             "oltre il minimo.";
    // What it would carry holds only once it starts.
    std::string& text = result.verdict.text;
    if (!text.empty() && text[0] >= 'A' && text[0] <= 'Z')
        text[0] = static_cast<char>(text[0] - 'A' + 'a');
    text = "Se parte: " + text;
}

}  // namespace

std::optional<int> proposedPerString(const Supply& supply, const Group& group)
{
    Group blank = group;
    blank.perString.clear();
    if (!supplyReasonFor(supply, readPlanNumber(supply.voltage), ".").empty())
        return std::nullopt;
    // The proposal keeps the headroom rule at the nominal voltage and, on a
    // supply that sits at its high end, the LED's maximum there.
    const SupplyRange range = supplyRange(supply, ".");
    GroupResult res;
    const SupplyKindInfo& kind = supplyKindInfo(supply.kind);
    if (!computeGroup(blank, Reading{range.nominal, ".", range.low, range.high, &kind, kind.sizedForHigh}, res).empty())
        return std::nullopt;
    return res.perString;
}

namespace {

// Runs work(from, to) over [0, n) in shares, on a few threads when there
// are enough groups for threads to pay, the first share on this one.
template <class Work>
void inShares(std::size_t n, const Work& work)
{
    constexpr std::size_t perThread = 64;
    const std::size_t threads = std::clamp<std::size_t>(std::thread::hardware_concurrency(), 1, 8);
    const std::size_t shares = std::clamp<std::size_t>(n / perThread, 1, threads);
    std::vector<std::future<void>> others;
    for (std::size_t s = 1; s < shares; ++s) {
        const std::size_t from = n * s / shares, to = n * (s + 1) / shares;
        // A share no thread could be started for is worked out here.
        try {
            others.push_back(std::async(std::launch::async, [&work, from, to] { work(from, to); }));
        } catch (const std::system_error&) {
            work(from, to);
        }
    }
    work(0, n / shares);
    for (std::future<void>& other : others)
        other.get();
}

// previous: the result whose groups, all but `redo`, are taken as they are.
PlanResult computeReusing(const Plan& plan, std::string_view decimalSeparator, PlanResult* previous,
                          std::optional<std::size_t> redo)
{
    PlanResult result;
    const std::string_view sep = decimalSeparator;
    const Supply& supply = plan.supply;
    const SupplyKindInfo& kind = supplyKindInfo(supply.kind);
    const double s = readPlanNumber(supply.voltage);

    addNotice(result.supplyNotices, plannerReading(fieldSupplyVoltage, supply.voltage, Unit::Volt, sep));
    if (kind.rated) {
        addNotice(result.supplyNotices, plannerReading(fieldRating, supply.ratingMa, Unit::Milliampere, sep));
        noLoadNotices(supply, s, sep, result.supplyNotices);
    } else {
        addNotice(result.supplyNotices, plannerReading(fieldCapacity, supply.capacityMah, Unit::MilliampereHour, sep));
        addNotice(result.supplyNotices, plannerReading(fieldEveningHours, plan.eveningHours, Unit::Hour, sep));
    }
    if (kind.keepOnMa > 0) {
        addNotice(result.supplyNotices, plannerReading(fieldKeepOn, supply.keepOnMa, Unit::Milliampere, sep));
        const double keepOn = readPlanNumber(supply.keepOnMa);
        if (!isBlank(supply.keepOnMa) && std::isfinite(keepOn) && !(keepOn > 0 && keepOn <= maxSupplyFigure))
            result.supplyNotices.push_back(std::string(fieldKeepOn) + ": " + quoted(trimmed(supply.keepOnMa)) +
                                           " non è una corrente: si contano " +
                                           figures::milliamperes(kind.keepOnMa, sep) + ".");
    }
    supplyLimitNotices(plan, result.supplyNotices);
    result.supplyReason = supplyReasonFor(supply, s, sep);
    // Every result is worked out at the nominal voltage: the label's, or a
    // transformer's rectified one; the range adds the ends.
    if (result.supplyReason.empty())
        result.range = supplyRange(supply, sep);
    const SupplyRange& range = result.range;
    const Reading in{range.nominal, sep, range.low, range.high, &kind, kind.sizedForHigh};
    // Each rail holds its voltage while the supply is high enough for it.
    const std::size_t rails = plan.rails.size();
    std::vector<std::string> railCalled(rails);
    std::vector<Reading> onRail(rails);
    for (std::size_t r = 0; r < rails; ++r) {
        const Rail& rail = plan.rails[r];
        RailResult& made = result.rails.emplace_back(plancycle::railSetup(plan, r, in.supply, sep));
        railCalled[r] = plancycle::railCalled(plan, r, sep);
        onRail[r] = Reading{made.volts, sep, plansupply::railOutput(rail, made, range.low),
                            plansupply::railOutput(rail, made, range.high), &kind, false, railCalled[r]};
    }

    const auto computeOne = [&](std::size_t i) {
        const Group& group = plan.groups[i];
        GroupResult& g = result.groups[i];
        const std::optional<std::size_t> r = group.rail;
        const bool known = r && *r < rails;
        const bool usable = known && plancycle::railUsable(plan.rails[*r], result.rails[*r]);
        const Reading& feed = usable ? onRail[*r] : in;
        g.reason = groupKindInfo(group.kind).leds ? computeGroup(group, feed, g) : computePart(group, feed, g);
        g.feedVolts = feed.supply;
        if (known)
            g.feedName = railCalled[*r];
        if (r && !known)
            g.reason = "Il gruppo è sulla linea " + std::to_string(*r + 1) + ", ma il progetto " +
                       (rails == 0 ? std::string("non ha linee") : "ne ha " + std::to_string(rails)) + ".";
        else if (known && plan.rails[*r].kind == RailKind::None)
            g.reason = "Il gruppo è sulla " + railCalled[*r] +
                       ", che non ha un regolatore: sceglierne il tipo nell'alimentazione.";
        else if (known && !usable) {
            // Among several rails the rail's reason starts with its name, which this one has said.
            std::string_view why = result.rails[*r].reason;
            if (const std::string named = result.rails[*r].name + ": "; why.starts_with(named))
                why.remove_prefix(named.size());
            g.reason = "Il gruppo è sulla " + railCalled[*r] + ", che non si può fare: " + std::string(why);
        }
        plancycle::brightnessNotices(plan, group, g.notices);
        if (g.possible())
            planwire::fillWire(plan, i, g, sep);
        if (!g.possible()) {
            // Nothing of an impossible group may reach a total.
            GroupResult kept;
            kept.reason = std::move(g.reason);
            kept.notices = std::move(g.notices);
            kept.feedVolts = g.feedVolts;
            kept.feedName = std::move(g.feedName);
            g = std::move(kept);
        }
    };
    if (previous) {
        result.groups = std::move(previous->groups);
        if (redo && *redo < result.groups.size()) {
            result.groups[*redo] = GroupResult{};
            computeOne(*redo);
        }
    } else {
        result.groups.resize(plan.groups.size());
        inShares(plan.groups.size(), [&](std::size_t from, std::size_t to) {
            for (std::size_t i = from; i < to; ++i)
                computeOne(i);
        });
    }
    fillTotals(plan, in.supply, result, sep);
    plancycle::fillCycle(plan, in.supply, result, sep);
    // The adapter must carry the heaviest phase; a battery empties at the
    // cycle's average. Without phases everything is lit at once.
    const CycleResult& cycle = result.cycle;
    const double peak = cycle.worst >= 0 ? cycle.phases[static_cast<std::size_t>(cycle.worst)].current
                                         : result.totals.current;

    if (!result.supplyReason.empty()) {
        result.verdict.ok = false;
        result.verdict.text = result.supplyReason;
    } else if (result.totals.groups == 0 || result.totals.current <= 0) {
        result.verdict.text = "Nessun gruppo da accendere.";
    } else if (peak <= 0) {
        result.verdict.text = "Nessuna fase accende qualcosa.";
    } else if (kind.rated) {
        result.verdict = adapterVerdict(supply, peak, sep);
        minimumLoadWarning(supply, result, sep);
    }
    // A battery's or a power bank's verdict comes from its evening.
    plansupply::fillEvening(plan, result, sep);
    planwire::fillMainFuse(plan, result, sep);
    return result;
}

}  // namespace

PlanResult computePlan(const Plan& plan, std::string_view decimalSeparator)
{
    return computeReusing(plan, decimalSeparator, nullptr, std::nullopt);
}

PlanResult computePlan(const Plan& plan, std::string_view decimalSeparator, PlanResult previous,
                       std::optional<std::size_t> redo)
{
    // Rows that came or went leave nothing to take row by row.
    if (previous.groups.size() != plan.groups.size())
        return computePlan(plan, decimalSeparator);
    return computeReusing(plan, decimalSeparator, &previous, redo);
}

std::string railName(const Plan& plan, std::size_t index, std::string_view sep)
{
    const auto voltsOf = [&](std::size_t r) {
        const double v = readPlanNumber(plan.rails[r].voltage);
        return v > 0 && v <= maxSupplyVolts ? std::optional(figures::threeDigits(v)) : std::nullopt;
    };
    const std::string number = "Linea " + std::to_string(index + 1);
    const std::optional<double> v = index < plan.rails.size() ? voltsOf(index) : std::nullopt;
    if (!v)
        return number;
    for (std::size_t r = 0; r < plan.rails.size(); ++r)
        if (r != index && voltsOf(r) == v)
            return number + ", " + figures::volts(*v, sep);
    return "Linea " + figures::volts(*v, sep);
}

const Rail* railOf(const Plan& plan, const Group& group)
{
    return group.rail && *group.rail < plan.rails.size() ? &plan.rails[*group.rail] : nullptr;
}

std::vector<std::size_t> removeRail(Plan& plan, std::size_t index)
{
    std::vector<std::size_t> moved;
    if (index >= plan.rails.size())
        return moved;
    plan.rails.erase(plan.rails.begin() + static_cast<std::ptrdiff_t>(index));
    for (std::size_t i = 0; i < plan.groups.size(); ++i) {
        std::optional<std::size_t>& rail = plan.groups[i].rail;
        if (rail && *rail == index) {
            rail.reset();
            moved.push_back(i);
        } else if (rail && *rail > index) {
            --*rail;
        }
    }
    return moved;
}

std::string railRemovalText(const Plan& plan, std::size_t index, std::string_view sep)
{
    std::vector<std::string> names;
    for (std::size_t i = 0; i < plan.groups.size(); ++i)
        if (plan.groups[i].rail == index) {
            const std::string_view name = trimmed(plan.groups[i].name);
            names.push_back(name.empty() ? "il gruppo " + std::to_string(i + 1) : quoted(name));
        }
    if (names.empty())
        return {};
    // A few by name; beyond them how many more.
    constexpr std::size_t named = 3;
    std::string who;
    const std::size_t shown = names.size() > named + 1 ? named : names.size();
    for (std::size_t i = 0; i < shown; ++i)
        who += (i == 0 ? "" : i + 1 == names.size() ? " e " : ", ") + names[i];
    if (shown < names.size())
        who += " e altri " + std::to_string(names.size() - shown);
    return railName(plan, index, sep) + " tolta: " + who +
           (names.size() == 1 ? " torna" : " tornano") + " sull'alimentazione.";
}

const RailResult* railFeeding(const Plan& plan, const PlanResult& result, std::size_t group)
{
    if (group >= plan.groups.size())
        return nullptr;
    const auto& rail = plan.groups[group].rail;
    return rail && *rail < result.rails.size() ? &result.rails[*rail] : nullptr;
}

std::string resistorText(double ohms, std::string_view decimalSeparator)
{
    if (ohms >= 1e6)
        return figures::number(ohms / 1e6, decimalSeparator) + " MOhm";
    if (ohms >= 1e3)
        return figures::number(ohms / 1e3, decimalSeparator) + " kOhm";
    return figures::number(ohms, decimalSeparator) + " Ohm";
}

std::string buyableRating(double power, std::string_view decimalSeparator)
{
    if (!(power >= hotResistorWatts))
        return powerRating(power, decimalSeparator);
    // Each class carries at least twice the power, as the calculator's do.
    static constexpr std::array<std::pair<double, std::string_view>, 6> hotClasses = {{
        {5, "10 W"}, {7.5, "15 W"}, {10, "20 W"}, {12.5, "25 W"}, {25, "50 W"}, {50, "100 W"},
    }};
    for (const auto& [below, text] : hotClasses)
        if (power < below)
            return std::string(text);
    return "oltre 100 W";
}
