#include "core/calculator/notice.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "core/shared/numtext.h"
#include "core/planner/plan_text.h"
#include "core/calculator/series.h"

namespace {

using plantext::lowerAscii;
using plantext::pointExample;
using plantext::quoted;
using plantext::trimmed;

bool isSkipped(char c) { return c == ' ' || c == '\t' || c == '\n'; }
bool isDigit(char c) { return c >= '0' && c <= '9'; }

// The unit words a box accepts after its number, in lower case. The current's
// label on the window reads "Ampére", so both accents are its own too.
bool isOwnUnit(std::string_view word, Unit unit)
{
    const std::string w = lowerAscii(word);
    switch (unit) {
    case Unit::Volt: return w == "v" || w == "volt";
    case Unit::Ampere: return w == "a" || w == "amp" || w == "ampere" || w == "ampère" || w == "ampére";
    case Unit::Count: return false;
    }
    return false;
}

// "mA" in the current's box, "mV" in a voltage's: the user gave thousandths.
bool isMilliOfOwnUnit(std::string_view word, Unit unit)
{
    return word.size() > 1 && (word.front() == 'm' || word.front() == 'M') && unit != Unit::Count &&
           isOwnUnit(word.substr(1), unit);
}

// A number the user should type, with the point readNumber takes: thousandths
// of an ampere keep three decimals, as the box's own "0.320" does.
std::string typedForm(double value, int minDecimals)
{
    std::string s = signedText(value).substr(1);
    if (s.find('E') != std::string::npos)
        return s;
    const auto point = s.find('.');
    const int decimals = point == std::string::npos ? 0 : static_cast<int>(s.size() - point - 1);
    if (decimals < minDecimals) {
        if (point == std::string::npos)
            s += '.';
        s.append(static_cast<std::size_t>(minDecimals - decimals), '0');
    }
    return s;
}

std::string thousandths(double value, Unit unit)
{
    return typedForm(value / 1000, unit == Unit::Ampere ? 3 : 0);
}

std::string unitSymbol(Unit unit) { return unit == Unit::Ampere ? "A" : unit == Unit::Volt ? "V" : "LED"; }

// Lower rank: said first. A misread box comes before what follows from it:
// "3200 mV" read as 3200 V explains why the supply then seems too low.
enum Rank {
    noResult,
    thousandFold,  // milliampere typed as ampere, millivolt as volt
    cannotWork,    // no LED, a negative value, a number that is not there
    comma,
    tooLittleSupply,
    headroom,
    countCut,
    ignoredText,
};

struct Finding {
    Rank rank;
    std::string sentence;
};

void readingFindings(std::vector<Finding>& out, std::string_view boxName, std::string_view text, Unit unit,
                     std::string_view sep)
{
    const double value = readNumber(text);
    const std::string_view rest = trimmed(textAfterNumber(text));
    const std::string name(boxName);
    const std::string shown = displayText(value, sep);

    if (trimmed(text).empty()) {
        out.push_back({cannotWork, name + ": la casella è vuota e vale 0."});
        return;
    }
    if (rest.size() == trimmed(text).size()) {
        out.push_back({cannotWork, name + ": " + quoted(trimmed(text)) + " non comincia con un numero e vale 0."});
        return;
    }

    const bool milli = isMilliOfOwnUnit(rest, unit);
    if (milli) {
        out.push_back({thousandFold, name + ": " + quoted(trimmed(text)) + " è stato letto come " + shown + " " +
                                         unitSymbol(unit) + "; " + shown + " m" + unitSymbol(unit) +
                                         " si scrive " + thousandths(value, unit) + "."});
    } else if (unit == Unit::Ampere && value > 1) {
        out.push_back({thousandFold, name + ": " + shown + " A sono troppi per un LED; la corrente va in ampere: " +
                                         shown + " mA si scrive " + thousandths(value, unit) + "."});
    }

    if (value < 0 && unit != Unit::Count)
        out.push_back({cannotWork, name + ": " + shown + " " + unitSymbol(unit) + " è un valore negativo; " +
                                       "si scrive senza il segno meno."});
    if (unit == Unit::Count && floorWhole(value) < 1)
        out.push_back({cannotWork, name + ": " + quoted(trimmed(text)) + " conta come " +
                                       displayText(floorWhole(value), sep) +
                                       " LED: la resistenza è calcolata senza nessun LED."});

    const bool decimalComma = rest.size() > 1 && rest[0] == ',' && isDigit(rest[1]);
    if (decimalComma && unit == Unit::Count) {
        if (floorWhole(value) >= 1)
            out.push_back({comma, name + ": " + quoted(trimmed(text)) + " conta come " +
                                      displayText(floorWhole(value), sep) + " LED: i LED si contano interi."});
    } else if (decimalComma) {
        out.push_back({comma, name + ": " + quoted(trimmed(text)) + " è stato letto come " + shown +
                                  ". I decimali si scrivono con il punto" + pointExample(text)});
    } else if (unit == Unit::Count && floorWhole(value) >= 1 && floorWhole(value) != value) {
        out.push_back({countCut, name + ": " + quoted(trimmed(text)) + " conta come " +
                                     displayText(floorWhole(value), sep) + " LED: i LED si contano interi."});
    } else if (!rest.empty() && !milli && !isOwnUnit(rest, unit)) {
        out.push_back({ignoredText, name + ": " + quoted(trimmed(text)) + " è stato letto come " + shown +
                                        "; il testo " + quoted(rest) + " dopo il numero non conta."});
    }
}

std::string volts(double v, std::string_view sep) { return displayText(v, sep) + " V"; }

}  // namespace

std::string_view textAfterNumber(std::string_view text)
{
    std::size_t i = 0;
    const std::size_t n = text.size();
    auto skip = [&] {
        while (i < n && isSkipped(text[i]))
            ++i;
    };
    skip();
    const std::size_t start = i;
    if (i < n && (text[i] == '+' || text[i] == '-'))
        ++i;
    bool seenPoint = false, seenDigit = false;
    for (skip(); i < n; ++i, skip()) {
        if (isDigit(text[i]))
            seenDigit = true;
        else if (text[i] == '.' && !seenPoint)
            seenPoint = true;
        else
            break;
    }
    if (!seenDigit)
        return text.substr(start);
    const std::size_t afterMantissa = i;
    if (i < n && (text[i] == 'e' || text[i] == 'E' || text[i] == 'd' || text[i] == 'D')) {
        ++i;
        skip();
        if (i < n && (text[i] == '+' || text[i] == '-'))
            ++i;
        skip();
        if (i < n && isDigit(text[i])) {
            for (; i < n && isDigit(text[i]); ++i, skip()) {
            }
            return text.substr(i);
        }
        return text.substr(afterMantissa);
    }
    return text.substr(i);
}

bool lowHeadroom(double supply, double ledsVoltage)
{
    return ledsVoltage > ledShareLimit * supply * (1 + 1e-9);
}

std::string misreadingSentence(std::string_view boxName, std::string_view text, Unit unit,
                               std::string_view decimalSeparator)
{
    std::vector<Finding> findings;
    readingFindings(findings, boxName, text, unit, decimalSeparator);
    if (findings.empty())
        return {};
    return std::min_element(findings.begin(), findings.end(),
                            [](const Finding& a, const Finding& b) { return a.rank < b.rank; })
        ->sentence;
}

std::string seriesNotice(const SeriesInput& input, bool hasResult, std::string_view decimalSeparator)
{
    const std::string_view sep = decimalSeparator;
    const double S = readNumber(input.valim);
    const double V = readNumber(input.vled);
    const double I = readNumber(input.aled);
    const double leds = floorWhole(readNumber(input.nled));

    std::vector<Finding> findings;
    if (!hasResult) {
        if (I != 0)
            findings.push_back({noResult, "Valori fuori scala: il risultato non è un numero finito. "
                                          "Controllare i valori inseriti."});
        else if (input.aled.find(',') != std::string::npos)
            findings.push_back({noResult, "La corrente vale zero: i decimali si scrivono con il punto" +
                                              pointExample(input.aled)});
        else
            findings.push_back(
                {noResult, "La corrente vale zero: inserire la corrente del LED in ampere, per esempio 0.020."});
    }

    struct Box {
        std::string_view name;
        const std::string& text;
        Unit unit;
    };
    const std::array<Box, 4> boxes = {{
        {"Tensione di alimentazione", input.valim, Unit::Volt},
        {"Tensione LED", input.vled, Unit::Volt},
        {"Corrente LED", input.aled, Unit::Ampere},
        {"Numero di LED", input.nled, Unit::Count},
    }};
    for (const auto& box : boxes)
        if (hasResult || &box.text != &input.aled)  // a current of zero is already the reason
            readingFindings(findings, box.name, box.text, box.unit, sep);

    const double total = leds * V;
    const bool workable = hasResult && I > 0 && V > 0 && leds >= 1;
    if (workable && S <= total) {
        const std::string what = leds == 1 ? "non si accende 1 LED" : "non si accendono " + displayText(leds, sep) + " LED";
        const double better = std::ceil(total / ledShareLimit * 10 - 1e-9) / 10;
        findings.push_back({tooLittleSupply, "Con " + volts(S, sep) + " " + what + " da " + volts(V, sep) +
                                            ": servono più di " + volts(total, sep) + ", meglio almeno " +
                                            volts(better, sep) + "."});
    } else if (workable && S > 0 && lowHeadroom(S, total)) {
        findings.push_back({headroom, "Margine scarso: i LED prendono " + volts(total, sep) + " dei " +
                                          volts(S, sep) +
                                          "; la luce cambierà con la tensione, per esempio quando la batteria "
                                          "si scarica."});
    }

    std::stable_sort(findings.begin(), findings.end(),
                     [](const Finding& a, const Finding& b) { return a.rank < b.rank; });
    std::string notice;
    for (std::size_t k = 0; k < findings.size() && k < 2; ++k)
        notice += (k ? " " : "") + findings[k].sentence;
    return notice;
}
