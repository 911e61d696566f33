#include "core/planner/wiring.h"

#include <algorithm>
#include <cmath>

#include "core/planner/plan_result.h"
#include "core/shared/figures.h"
#include "core/shared/plan_text.h"

using namespace plantext;

namespace {

// "rossi", "bianchi caldi": the colour said of a count of LEDs.
std::string colourWord(LedColour colour, int count)
{
    const LedColourInfo& info = ledColourInfo(colour);
    return std::string(count == 1 ? info.one : info.many);
}

// A name that already says "Gruppo" ("Gruppo 3", the window's default) is
// not said twice.
bool saysGroup(std::string_view name)
{
    const std::string lower = lowerAscii(name);
    return lower == "gruppo" || lower.starts_with("gruppo ");
}

std::string groupTitle(const Group& group)
{
    const std::string_view name = trimmed(group.name);
    return name.empty() ? "Gruppo senza nome" : saysGroup(name) ? std::string(name) : "Gruppo " + std::string(name);
}

// The supply the strings were computed for, given back by their own numbers
// (the LEDs' drop and the resistor's), so that the drawing says the voltage
// the computation read, whatever way the box was typed.
// A typed voltage as typed; one worked out (a transformer's, rectified)
// as the range says it, to three digits.
std::string voltsAsRead(double v, std::string_view sep)
{
    const std::string exact = figures::number(v, 12, sep);
    const auto digits = std::count_if(exact.begin(), exact.end(), [](char c) { return c >= '0' && c <= '9'; });
    return digits > 4 ? figures::volts(v, sep) : exact + " V";
}

std::string supplyVolts(const GroupResult& result, std::string_view sep)
{
    const StringResult& s = result.kinds.front();
    return voltsAsRead(s.leds * result.forwardVolts + s.current * s.chosen, sep);
}

// A ready-made part has no strings to draw: it goes straight between the
// rails that feed it, the supply's or the second line's.
std::string partSentence(const Group& group, const GroupResult& result, std::string_view sep)
{
    std::string kind(groupKindInfo(group.kind).name);
    if (!kind.empty() && kind.front() >= 'a' && kind.front() <= 'z')
        kind.front() = static_cast<char>(kind.front() - 'a' + 'A');
    const std::string how = result.wiringText.empty() ? std::string() : ", " + result.wiringText;
    const std::string where = result.feedName.empty() ? "dell'alimentazione" : "della " + result.feedName;
    if (const auto& own = result.pieceResistor)
        return kind + how + ": ognuno si collega tra + e \u2212 " + where + " (" + voltsAsRead(result.feedVolts, sep) +
               ") attraverso la sua resistenza (" + own->chosenRating + ").";
    return kind + how + ": si collega direttamente tra + e \u2212 " + where + " (" + voltsAsRead(result.feedVolts, sep) +
           "), senza resistenza da aggiungere.";
}

std::string ledsInSeries(int leds) { return leds == 1 ? "1 LED" : std::to_string(leds) + " LED in serie"; }

WiringRow stringRow(int number, const StringResult& s)
{
    WiringRow row;
    row.number = number;
    row.leds = s.leds;
    if (s.leds > wiringMostLeds) {
        row.ledsFirst = wiringMostLeds / 2;
        row.ledsLast = 1;
    } else {
        row.ledsFirst = s.leds;
    }
    row.resistorText = s.chosenText;
    row.bands = s.bands;
    row.bandWords = bandWords(s.bands);
    row.label = "Stringa " + std::to_string(number) + ": " + s.chosenText + ", " + std::to_string(s.leds) + " LED";
    return row;
}

WiringRow leftOutRow(int count)
{
    WiringRow row;
    row.label = count == 1 ? "\u2026 e un'altra stringa uguale"
                           : "\u2026 e altre " + std::to_string(count) + " stringhe uguali";
    return row;
}

// The strings drawn: all of them when they are few; else the first ones, the
// row for the rest of the same kind, and the shorter last one.
std::vector<WiringRow> rowsOf(const GroupResult& result)
{
    std::vector<WiringRow> rows;
    const StringResult& full = result.kinds.front();
    const bool shorterLast = result.kinds.size() > 1;
    if (result.strings <= wiringMostStrings) {
        int number = 1;
        for (const StringResult& kind : result.kinds)
            for (int i = 0; i < kind.count; ++i)
                rows.push_back(stringRow(number++, kind));
        return rows;
    }
    const int first = shorterLast ? 2 : 3;
    for (int i = 1; i <= first; ++i)
        rows.push_back(stringRow(i, full));
    rows.push_back(leftOutRow(full.count - first));
    if (shorterLast)
        rows.push_back(stringRow(result.strings, result.kinds.back()));
    return rows;
}

// "Stringa 1: resistenza da 120 Ohm (...), poi 3 LED in serie, anodo verso +."
// for one string; strings alike are said once, each of them meant.
std::string kindSentence(int firstNumber, const StringResult& s)
{
    const std::string parts = "resistenza da " + s.chosenText + " (" + bandWords(s.bands) + "), poi " +
                              ledsInSeries(s.leds) + ", anodo verso +.";
    if (s.count == 1)
        return "Stringa " + std::to_string(firstNumber) + ": " + parts;
    const int last = firstNumber + s.count - 1;
    const std::string which = s.count == 2 ? std::to_string(firstNumber) + " e " + std::to_string(last)
                                           : "da " + std::to_string(firstNumber) + " a " + std::to_string(last);
    return "Stringhe " + which + ", uguali: ciascuna con " + parts;
}

std::string descriptionOf(const Group& group, const GroupResult& result, const std::string& supply)
{
    std::string text = groupTitle(group) + ", " + std::to_string(result.leds) + " LED " +
                       colourWord(group.colour, result.leds) + " su " + supply + ": " +
                       (result.strings == 1 ? std::string("1 stringa")
                                            : std::to_string(result.strings) + " stringhe in parallelo") +
                       ".";
    int number = 1;
    for (const StringResult& kind : result.kinds) {
        text += " " + kindSentence(number, kind);
        number += kind.count;
    }
    return text + " L'anodo è la gamba lunga del LED.";
}

}  // namespace

std::string bandWords(const BandDrawing& drawing)
{
    std::string text;
    for (const auto& picture : drawing.pictures)
        text += (picture ? std::string(bandColourName(*picture)) : std::string("nessuna")) + ", ";
    return text + std::string(bandColourName(1));
}

std::string groupHeading(const Group& group, std::size_t index)
{
    const std::string number = "Gruppo " + std::to_string(index + 1);
    const std::string_view name = trimmed(group.name);
    return name.empty() || lowerAscii(name) == lowerAscii(number) ? number : number + ": " + std::string(name);
}

Wiring groupWiring(const Group& group, const GroupResult& result, std::string_view decimalSeparator)
{
    Wiring wiring;
    if (result.possible() && !groupKindInfo(group.kind).leds) {
        wiring.hint = partSentence(group, result, decimalSeparator);
        wiring.description = groupTitle(group) + ": " + wiring.hint;
        return wiring;
    }
    if (!result.possible() || result.kinds.empty()) {
        const std::string why = result.possible() ? std::string() : " " + result.reason;
        wiring.hint = "Il gruppo non si può accendere." + why;
        wiring.description = groupTitle(group) + ": non si può accendere." + why;
        return wiring;
    }
    wiring.supplyText = supplyVolts(result, decimalSeparator);
    wiring.anodeLegend = "+ anodo (gamba lunga)";
    wiring.rows = rowsOf(result);
    wiring.description = descriptionOf(group, result, wiring.supplyText);
    return wiring;
}

Wiring circuitWiring(const Plan& plan, const PlanResult& result, std::size_t index, std::string_view decimalSeparator,
                     bool fromLine)
{
    Wiring wiring = groupWiring(plan.groups[index], result.groups[index], decimalSeparator);
    if (!wiring.drawn())
        return wiring;
    wiring.circuit = groupCircuit(plan, result, index, decimalSeparator, fromLine);
    wiring.description += " " + circuitSentence(wiring.circuit);
    return wiring;
}

Wiring noGroupWiring()
{
    Wiring wiring;
    wiring.hint = "Scegliere un gruppo nella tabella per vederne lo schema di collegamento.";
    wiring.description = wiring.hint;
    return wiring;
}

std::vector<ResistorColours> resistorColours(const PlanResult& result)
{
    std::vector<std::pair<double, ResistorColours>> found;
    for (const GroupResult& g : result.groups) {
        if (!g.possible())
            continue;
        // A flickering or pre-wired LED's own resistor is bought too.
        for (const StringResult& s : g.resistors())
            if (std::none_of(found.begin(), found.end(), [&](const auto& f) { return f.first == s.chosen; }))
                found.push_back({s.chosen, {"Resistenza " + s.chosenText, bandWords(s.bands)}});
    }
    std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<ResistorColours> colours;
    for (auto& f : found)
        colours.push_back(std::move(f.second));
    return colours;
}
