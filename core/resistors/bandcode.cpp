#include "core/resistors/bandcode.h"

#include <cassert>
#include <cmath>

#include "core/planner/plan_result.h"
#include "core/shared/plan_text.h"
#include "core/shared/figures.h"
#include "core/shared/numtext.h"

namespace {

struct Row {
    BandInfo info;
    std::string_view feminine;  // "gialla": said of a banda
};

// The colour code of fixed resistors: digits, multipliers, tolerances and
// temperature coefficients as resistors are marked.
constexpr std::array<Row, bandCount> rows = {{
    {{Band::Nero, 0, 0, std::nullopt, 250}, "nera"},
    {{Band::Marrone, 1, 1, 1.0, 100}, "marrone"},
    {{Band::Rosso, 2, 2, 2.0, 50}, "rossa"},
    {{Band::Arancione, 3, 3, 0.05, 15}, "arancione"},
    {{Band::Giallo, 4, 4, 0.02, 25}, "gialla"},
    {{Band::Verde, 5, 5, 0.5, 20}, "verde"},
    {{Band::Blu, 6, 6, 0.25, 10}, "blu"},
    {{Band::Viola, 7, 7, 0.1, 5}, "viola"},
    {{Band::Grigio, 8, 8, 0.01, 1}, "grigia"},
    {{Band::Bianco, 9, 9, std::nullopt, std::nullopt}, "bianca"},
    {{Band::Oro, std::nullopt, -1, 5.0, std::nullopt}, "oro"},
    {{Band::Argento, std::nullopt, -2, 10.0, std::nullopt}, "argento"},
}};

constexpr bool rowsInOrder()
{
    for (std::size_t i = 0; i < rows.size(); ++i)
        if (static_cast<std::size_t>(rows[i].info.band) != i)
            return false;
    return true;
}
static_assert(rowsInOrder(), "one row per colour, in the enum's order");

const Row& row(Band band)
{
    const auto i = static_cast<std::size_t>(band);
    assert(i < rows.size());
    return rows[i];
}

// The table window's picture of a colour: a digit d is d + 2, gold 1.
std::optional<int> pictureOf(Band band)
{
    if (band == Band::Oro)
        return 1;
    if (const auto d = row(band).info.digit)
        return *d + 2;
    return std::nullopt;
}

constexpr std::array<std::string_view, mostBands> ordinals = {"prima", "seconda", "terza", "quarta", "quinta",
                                                              "sesta"};

// mantissa x 10^power written as the decimal number: 47 x 10^2 is 4700
// exactly, 47 x 10^-2 the double nearest 0,47.
double scaled(int mantissa, int power)
{
    return power >= 0 ? mantissa * std::pow(10.0, power) : mantissa / std::pow(10.0, -power);
}

std::string percentText(double p, std::string_view sep) { return "± " + displayText(p, sep) + " %"; }

std::string bandAt(int position, std::string_view what)
{
    return "La " + std::string(ordinals[static_cast<std::size_t>(position)]) + " banda non può essere " +
           std::string(what);
}

}  // namespace

const BandInfo& bandInfo(Band band) { return row(band).info; }

std::string_view bandName(Band band)
{
    if (band == Band::Argento)
        return silverBandName;
    return bandColourName(*pictureOf(band));
}

BandColour bandPaint(Band band)
{
    if (band == Band::Argento)
        return silverBandColour;
    return *bandColour(*pictureOf(band));
}

std::string ohmsText(double ohms, std::string_view sep) { return resistorText(ohms, sep); }

std::string ohmsRounded(double ohms, std::string_view sep) { return figures::ohms(ohms, sep); }

BandParse readBands(std::span<const Band> bands, std::string_view sep)
{
    const int n = static_cast<int>(bands.size());
    if (n < fewestBands || n > mostBands)
        return {std::nullopt, "Una resistenza ha da 3 a 6 bande."};
    const int digits = n <= 4 ? 2 : 3;
    int mantissa = 0;
    for (int i = 0; i < digits; ++i) {
        const BandInfo& b = bandInfo(bands[static_cast<std::size_t>(i)]);
        if (!b.digit)
            return {std::nullopt, bandAt(i, std::string(bandName(b.band))) + ": è una cifra."};
        if (i == 0 && *b.digit == 0)
            return {std::nullopt, bandAt(0, "nera: nessun valore comincia con lo zero.")};
        mantissa = mantissa * 10 + *b.digit;
    }
    BandReading r;
    r.ohms = scaled(mantissa, *bandInfo(bands[static_cast<std::size_t>(digits)]).power);
    if (n >= 4) {
        const BandInfo& t = bandInfo(bands[static_cast<std::size_t>(digits + 1)]);
        if (!t.tolerance)
            return {std::nullopt, bandAt(digits + 1, std::string(bandName(t.band))) + ": è la tolleranza."};
        r.tolerance = *t.tolerance;
    }
    if (n == 6) {
        const BandInfo& c = bandInfo(bands[5]);
        if (!c.tempco)
            return {std::nullopt, bandAt(5, std::string(bandName(c.band))) + ": è il coefficiente di temperatura."};
        r.tempco = c.tempco;
        r.tempcoText = std::to_string(*c.tempco) + " ppm/K";
    }
    r.series = smallestSeries(r.ohms);
    r.valueText = ohmsText(r.ohms, sep);
    r.seriesText = r.series ? "serie " + std::string(eSeriesInfo(*r.series).name) : std::string("non standard");
    r.valueLine = r.valueText + ", " + r.seriesText;
    if (!r.tempco)
        r.tempcoText = "—";
    r.toleranceText = percentText(r.tolerance, sep);
    return {r, {}};
}

std::span<const Band> confusedWith(Band band)
{
    static constexpr std::array<Band, 2> brown = {Band::Rosso, Band::Arancione};
    static constexpr std::array<Band, 2> red = {Band::Marrone, Band::Arancione};
    static constexpr std::array<Band, 3> orange = {Band::Marrone, Band::Rosso, Band::Giallo};
    static constexpr std::array<Band, 2> yellow = {Band::Arancione, Band::Oro};
    static constexpr std::array<Band, 1> gold = {Band::Giallo};
    static constexpr std::array<Band, 1> grey = {Band::Bianco};
    static constexpr std::array<Band, 1> white = {Band::Grigio};
    switch (band) {
    case Band::Marrone: return brown;
    case Band::Rosso: return red;
    case Band::Arancione: return orange;
    case Band::Giallo: return yellow;
    case Band::Oro: return gold;
    case Band::Grigio: return grey;
    case Band::Bianco: return white;
    default: return {};
    }
}

namespace {

std::string seriesSaid(const BandReading& r)
{
    return r.valueText + (r.series ? " (serie " + std::string(eSeriesInfo(*r.series).name) + ")" : "");
}

std::string verdictOf(const BandParse& f, const BandParse& b)
{
    const bool fStd = f.reading && f.reading->series;
    const bool bStd = b.reading && b.reading->series;
    if (!f.reading && !b.reading)
        return f.why;
    if (!f.reading)
        return f.why + " Va letta dall'altro capo: " + seriesSaid(*b.reading) +
               (bStd ? "." : ", che però non è un valore standard: controllare i colori.");
    if (!b.reading)
        return fStd ? "Si legge solo in questo verso: " + seriesSaid(*f.reading) + "."
                    : "Si legge solo in questo verso, ma " + f.reading->valueText +
                          " non è un valore standard (E6–E96): controllare i colori.";
    if (f.reading->ohms == b.reading->ohms)
        return "Nei due versi si legge lo stesso valore: " + seriesSaid(*f.reading) + ".";
    if (fStd && bStd)
        return "Nei due versi è un valore standard: " + seriesSaid(*f.reading) + " o, dall'altro capo, " +
               seriesSaid(*b.reading) + ". La banda della tolleranza è di solito più staccata dalle altre.";
    if (fStd)
        return "È " + seriesSaid(*f.reading) + ": dall'altro capo sarebbe " + b.reading->valueText +
               ", che non è un valore standard.";
    if (bStd)
        return "Va letta dall'altro capo: " + seriesSaid(*b.reading) + "; in questo verso " +
               f.reading->valueText + " non è un valore standard.";
    return "In nessuno dei due versi è un valore standard (E6–E96): controllare i colori.";
}

}  // namespace

TwoWays readBoth(std::span<const Band> bands, std::string_view sep)
{
    TwoWays out;
    out.forward = readBands(bands, sep);
    const std::vector<Band> reversed(bands.rbegin(), bands.rend());
    out.backward = readBands(reversed, sep);
    out.verdict = verdictOf(out.forward, out.backward);

    // The confusions of the reading to believe: this way round, unless only
    // the other end reads.
    const bool fromOtherEnd = !out.forward.reading && out.backward.reading;
    const BandParse& base = fromOtherEnd ? out.backward : out.forward;
    std::vector<Band> changed = fromOtherEnd ? reversed : std::vector<Band>(bands.begin(), bands.end());
    for (std::size_t i = 0; i < changed.size() && i < ordinals.size(); ++i) {
        const Band was = changed[i];
        for (const Band instead : confusedWith(was)) {
            changed[i] = instead;
            const BandParse p = readBands(changed, sep);
            changed[i] = was;
            if (!p.reading || !p.reading->series)
                continue;
            if (base.reading && base.reading->ohms == p.reading->ohms)
                continue;
            bool seen = false;
            for (const Maybe& m : out.maybes)
                seen = seen || m.reading.ohms == p.reading->ohms;
            if (seen)
                continue;
            Maybe m{static_cast<int>(i) + 1, instead, was, *p.reading, {}, fromOtherEnd};
            m.text = "forse " + p.reading->valueText + " (" + (fromOtherEnd ? "dall'altro capo, " : "") +
                     std::string(ordinals[i]) + " banda " + std::string(row(instead).feminine) + " invece che " +
                     std::string(bandName(was)) + ")";
            out.maybes.push_back(std::move(m));
        }
    }
    return out;
}

namespace {

// The value as `digits` digits and a power of ten, when it has no more
// digits than that and the power is one a band can say.
std::optional<std::pair<int, int>> split(double ohms, int digits)
{
    if (!(ohms > 0) || !std::isfinite(ohms))
        return std::nullopt;
    int power = static_cast<int>(std::floor(std::log10(ohms))) - (digits - 1);
    double m = ohms / std::pow(10.0, power);
    if (std::round(m) >= std::pow(10.0, digits)) {
        ++power;
        m /= 10;
    }
    const double whole = std::round(m);
    if (std::abs(m - whole) > 1e-6 * whole || power < -2 || power > 9)
        return std::nullopt;
    return std::pair{static_cast<int>(whole), power};
}

Band ofDigit(int d) { return static_cast<Band>(d); }

Band ofPower(int p) { return p >= 0 ? static_cast<Band>(p) : p == -1 ? Band::Oro : Band::Argento; }

std::optional<std::vector<Band>> code(double ohms, int digits, Band tolerance)
{
    const auto parts = split(ohms, digits);
    if (!parts)
        return std::nullopt;
    std::vector<Band> out;
    int m = parts->first;
    for (int i = digits - 1; i >= 0; --i) {
        const int unit = static_cast<int>(std::pow(10, i));
        out.push_back(ofDigit(m / unit));
        m %= unit;
    }
    out.push_back(ofPower(parts->second));
    out.push_back(tolerance);
    return out;
}

}  // namespace

std::optional<std::vector<Band>> fourBandCode(double ohms) { return code(ohms, 2, Band::Oro); }

std::optional<std::vector<Band>> fiveBandCode(double ohms) { return code(ohms, 3, Band::Marrone); }

std::string bandsText(std::span<const Band> bands)
{
    std::string out;
    for (const Band b : bands)
        out += (out.empty() ? "" : ", ") + std::string(bandName(b));
    return out;
}

std::string_view bandRole(int count, int position)
{
    if (count < fewestBands || count > mostBands || position < 0 || position >= count)
        return {};
    const int digits = count <= 4 ? 2 : 3;
    static constexpr std::array<std::string_view, 3> digitNames = {"prima cifra", "seconda cifra", "terza cifra"};
    if (position < digits)
        return digitNames[static_cast<std::size_t>(position)];
    if (position == digits)
        return "moltiplicatore";
    if (position == digits + 1)
        return "tolleranza";
    return "coefficiente di temperatura";
}

std::string readingLine(const BandParse& parse)
{
    if (!parse.reading)
        return parse.why;
    const BandReading& r = *parse.reading;
    return r.valueText + " " + r.toleranceText + (r.tempco ? ", " + r.tempcoText : std::string()) + ", " +
           r.seriesText;
}

ValueCodes codesFor(double ohms)
{
    ValueCodes out;
    out.four = fourBandCode(ohms);
    out.five = fiveBandCode(ohms);
    const bool sayable = ohms >= leastSoldOhms && ohms <= mostSoldOhms;
    out.fourText = out.four ? bandsText(*out.four)
                   : !sayable ? "fuori da quel che si vende"
                   : out.five ? "ha tre cifre: solo con 5 bande"
                              : "ha più di tre cifre: nessun codice a bande";
    out.fiveText = out.five ? bandsText(*out.five)
                   : !sayable ? "fuori da quel che si vende"
                              : "ha più di tre cifre: nessun codice a bande";
    return out;
}
