#include "core/calculator/notice.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "core/shared/enumtable.h"
#include "core/shared/figures.h"
#include "core/shared/numtext.h"
#include "core/shared/plan_text.h"
#include "core/calculator/series.h"

namespace {

using plantext::lowerAscii;
using plantext::pointExample;
using plantext::quoted;
using plantext::trimmed;

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// What each unit is written as and which words after a number are its own,
// in lower case. The calculator's current label reads "Ampére", so both
// accents are its own too. A count's "LED" is the planner's word only; the
// milliampere, the capacity and the count are where "1.000" probably meant
// a thousand.
struct UnitInfo {
    Unit unit;
    std::string_view symbol;
    std::array<std::string_view, 5> words;
    bool plannerWordsOnly;
    bool hasMilli;
    bool thousandsLikely;
};

constexpr std::array<UnitInfo, 8> units{{
    {Unit::Volt, "V", {"v", "volt"}, false, true, false},
    {Unit::Ampere, "A", {"a", "amp", "ampere", "ampère", "ampére"}, false, true, false},
    {Unit::Milliampere, "mA", {"ma", "milliampere"}, false, false, true},
    {Unit::MilliampereHour, "mAh", {"mah", "milliampereora"}, false, false, true},
    {Unit::Hour, "h", {"h", "ore", "ora"}, false, false, false},
    {Unit::Count, "LED", {"led"}, true, false, true},
    {Unit::Metre, "m", {"m", "metro", "metri"}, false, false, false},
    {Unit::Percent, "%", {"%", "percento"}, false, false, false},
}};
static_assert(enumtable::completeTable(units, &UnitInfo::unit));

const UnitInfo& unitInfo(Unit unit) { return enumtable::row(units, unit); }

bool isOwnUnit(std::string_view word, Unit unit, ReadingRules rules)
{
    const UnitInfo& info = unitInfo(unit);
    if (info.plannerWordsOnly && rules != ReadingRules::Planner)
        return false;
    const std::string w = lowerAscii(word);
    return std::any_of(info.words.begin(), info.words.end(),
                       [&](std::string_view own) { return !own.empty() && w == own; });
}

// "mA" in an ampere box, "mV" in a voltage's: the user gave thousandths.
bool isMilliOfOwnUnit(std::string_view word, Unit unit, ReadingRules rules)
{
    return word.size() > 1 && (word.front() == 'm' || word.front() == 'M') && unitInfo(unit).hasMilli &&
           isOwnUnit(word.substr(1), unit, rules);
}

std::string unitSymbol(Unit unit) { return std::string(unitInfo(unit).symbol); }

// A number the user should type, with the point readNumber takes: thousandths
// of an ampere keep three decimals, as the box's own "0.320" does. Empty
// when it would need an exponent: no message shows one.
std::string typedForm(double value, int minDecimals)
{
    std::string s = signedText(value).substr(1);
    if (s.find('E') != std::string::npos)
        return {};
    const auto point = s.find('.');
    const int decimals = point == std::string::npos ? 0 : static_cast<int>(s.size() - point - 1);
    if (decimals < minDecimals) {
        if (point == std::string::npos)
            s += '.';
        s.append(static_cast<std::size_t>(minDecimals - decimals), '0');
    }
    return s;
}

// "; 20 mA si scrive 0.020" for 20 read as ampere: how the thousandths are
// typed, or nothing when that would take an exponent.
std::string writtenAs(const std::string& shown, Unit unit, double value)
{
    const std::string typed = typedForm(value / 1000, unit == Unit::Ampere ? 3 : 0);
    return typed.empty() ? std::string() : "; " + shown + " m" + unitSymbol(unit) + " si scrive " + typed;
}


// "1.000" or "2,500": one group of three digits after a mark, in a number
// with no other mark that does not start with 0. The planner reads it as 1
// or 2.5, which in a count, a rating or a capacity was probably meant as
// thousands.
bool looksLikeThousands(std::string_view number)
{
    if (!number.empty() && (number[0] == '+' || number[0] == '-'))
        number.remove_prefix(1);
    const auto mark = number.find_first_of(".,");
    // One to three digits, the mark and exactly three more characters: "12.500" has its mark at 2
    // and 2 + 4 = 6 characters, so it passes. "1234.500", "0.500" and "1.000.000" fail here, and
    // "1.5e3" fails the digit check below.
    if (mark == std::string_view::npos || mark == 0 || mark > 3 || number[0] == '0' || number.size() != mark + 4)
        return false;
    const auto digits = [](std::string_view part) { return std::all_of(part.begin(), part.end(), isDigit); };
    return digits(number.substr(0, mark)) && digits(number.substr(mark + 1));
}

bool thousandsAreLikely(Unit unit) { return unitInfo(unit).thousandsLikely; }

// Lower rank: said first. A misread box comes before what follows from it:
// "3200 mV" read as 3200 V explains why the supply then seems too low.
enum Rank {
    // Added by seriesNotice alone, when the calculation gave no result.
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

// Everything worth a word about one box, each with its rank. The text is
// scanned once: the value and where the number ended come from scanNumber.
void readingFindings(std::vector<Finding>& out, std::string_view boxName, std::string_view text, Unit unit,
                     ReadingRules rules, std::string_view sep)
{
    const bool planner = rules == ReadingRules::Planner;
    const std::string_view typed = trimmed(text);
    const std::string name(boxName);
    if (typed.empty()) {
        if (!planner)
            out.push_back({cannotWork, name + ": la casella è vuota e vale 0."});
        return;
    }
    const NumberScan scan = scanNumber(text, planner ? DecimalMark::PointOrComma : DecimalMark::Point);
    if (!scan.found) {
        out.push_back({cannotWork, name + ": " + quoted(typed) + " non comincia con un numero e vale 0."});
        return;
    }
    const double value = scan.value;
    if (planner && !std::isfinite(value)) {
        out.push_back({cannotWork, name + ": " + quoted(typed) + " è fuori scala."});
        return;
    }
    const std::string_view rest = trimmed(text.substr(scan.end));
    // What was read, as typed: up to fifteen digits but no exponent and at
    // most six decimals; the figures the program works out have three.
    const std::string shown = figures::number(value, 15, sep);
    // The planner says a number with its unit; the calculator's sentences stay as they are.
    const std::string shownWithUnit =
        planner && unit != Unit::Count ? figures::measured(value, unitSymbol(unit), sep, 15) : shown;

    const bool milli = isMilliOfOwnUnit(rest, unit, rules);
    if (milli) {
        out.push_back({thousandFold, name + ": " + quoted(typed) + " è stato letto come " +
                                         figures::measured(value, unitSymbol(unit), sep, 15) +
                                         writtenAs(shown, unit, value) + "."});
    } else if (unit == Unit::Ampere && value > 1) {
        const std::string written = writtenAs(shown, unit, value);
        out.push_back({thousandFold, name + ": " + figures::measured(value, "A", sep, 15) +
                                         " sono troppi per un LED; la corrente va in ampere" +
                                         (written.empty() ? "." : ":" + written.substr(1) + ".")});
    }

    if (value < 0 && unit != Unit::Count)
        out.push_back({cannotWork, name + ": " + figures::measured(value, unitSymbol(unit), sep, 15) +
                                       " è un valore negativo; " +
                                       "si scrive senza il segno meno."});
    if (!planner && unit == Unit::Count && floorWhole(value) < 1)
        out.push_back({cannotWork, name + ": " + quoted(typed) + " conta come " +
                                       figures::number(floorWhole(value), 15, sep) +
                                       " LED: la resistenza è calcolata senza nessun LED."});

    const std::string cut = name + ": " + quoted(typed) + " conta come " +
                            figures::number(floorWhole(value), 15, sep) + " LED: i LED si contano interi.";
    const bool decimalComma = !planner && rest.size() > 1 && rest[0] == ',' && isDigit(rest[1]);
    const std::string_view number = trimmed(text.substr(0, scan.end));
    if (planner && thousandsAreLikely(unit) && looksLikeThousands(number)) {
        std::string whole(number);
        const auto mark = whole.find_first_of(".,");
        const std::string markName = whole[mark] == '.' ? "punto" : "virgola";
        whole.erase(mark, 1);
        out.push_back({comma, name + ": " + quoted(typed) + " è stato letto come " + shownWithUnit +
                                  ": le migliaia non si separano, " + whole + " si scrive senza " + markName + "."});
    } else if (decimalComma && unit == Unit::Count) {
        if (floorWhole(value) >= 1)
            out.push_back({comma, cut});
    } else if (decimalComma) {
        out.push_back({comma, name + ": " + quoted(typed) + " è stato letto come " + shown +
                                  ". I decimali si scrivono con il punto" + pointExample(text)});
    } else if (unit == Unit::Count && floorWhole(value) >= 1 && floorWhole(value) != value) {
        out.push_back({countCut, cut});
    } else if (!rest.empty() && !milli && !isOwnUnit(rest, unit, rules)) {
        out.push_back({ignoredText, name + ": " + quoted(typed) + " è stato letto come " + shownWithUnit +
                                        "; il testo " + quoted(rest) + " dopo il numero non conta."});
    }
}

}  // namespace

// The result is a view into the caller's text, untrimmed, and must not outlive it.
std::string_view textAfterNumber(std::string_view text) { return text.substr(scanNumber(text).end); }

bool lowHeadroom(double supply, double ledsVoltage)
{
    // The tiny relative margin keeps a supply whose LEDs take exactly the allowed share from being
    // flagged through rounding.
    return ledsVoltage > ledShareLimit * supply * (1 + 1e-9);
}

std::string readingSentence(std::string_view boxName, std::string_view text, Unit unit, ReadingRules rules,
                            std::string_view decimalSeparator)
{
    std::vector<Finding> findings;
    readingFindings(findings, boxName, text, unit, rules, decimalSeparator);
    if (findings.empty())
        return {};
    // Among equal ranks min_element picks the first, so the finding that was added earlier wins.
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
            readingFindings(findings, box.name, box.text, box.unit, ReadingRules::Calculator, sep);

    const double total = leds * V;
    const bool workable = hasResult && I > 0 && V > 0 && leds >= 1;
    if (workable && S <= total) {
        const std::string what = leds == 1 ? "non si accende 1 LED" : "non si accendono " + figures::number(leds, 15, sep) + " LED";
        const double better = std::ceil(total / ledShareLimit * 10 - 1e-9) / 10;
        findings.push_back({tooLittleSupply, "Con " + figures::volts(S, sep) + " " + what + " da " +
                                                 figures::volts(V, sep) + ": servono più di " +
                                                 figures::volts(total, sep) + ", meglio almeno " +
                                                 figures::volts(better, sep) + "."});
    } else if (workable && S > 0 && lowHeadroom(S, total)) {
        findings.push_back({headroom, "Margine scarso: i LED prendono " + figures::volts(total, sep) + " dei " +
                                          figures::volts(S, sep) +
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
