#include "core/calculator/series.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "core/shared/module1.h"
#include "core/shared/numtext.h"

namespace {

constexpr std::string_view ohm = " Ohm";

struct PowerClass {
    double below;
    std::string_view text;
};
// Bounds are exact binary fractions, so "P < 0.125" means exactly 1/8.
constexpr std::array<PowerClass, 7> powerClasses = {{
    {0.125, "1/4 W"},
    {0.25, "1/2 W"},
    {0.5, "1 W"},
    {1.0, "2 W"},
    {1.5, "3 W"},
    {2.5, "5 W"},
    {3.5, "7 W"},
}};

bool allFinite(std::initializer_list<double> values)
{
    for (double v : values)
        if (!std::isfinite(v))
            return false;
    return true;
}

std::string withOhm(std::string text)
{
    text += ohm;
    return text;
}

}  // namespace

std::string powerRating(double power, std::string_view decimalSeparator)
{
    if (power >= 0)
        for (const auto& cls : powerClasses)
            if (power < cls.below)
                return std::string(cls.text);
    return displayText(power, decimalSeparator);
}

std::optional<SeriesResult> computeSeries(const SeriesInput& input, std::string_view decimalSeparator)
{
    const double V = readNumber(input.vled);
    const double N = readNumber(input.nled);
    const double I = readNumber(input.aled);
    const double S = readNumber(input.valim);

    const double R = (S - floorWhole(N) * V) / I;
    const double hundredths = R * 100;
    // The current would be read again from its text here; reading the same
    // text gives the same double, so I serves.
    const double squared = I * I;
    const double P = squared * R;
    if (!allFinite({R, hundredths, squared, P}))
        return std::nullopt;

    SeriesResult out;
    out.resistance = R;
    out.exactText = displayText(floorWhole(hundredths) / 100, decimalSeparator);

    // Every window holding R is a match and the last one wins. The edges are
    // written v - v*0.1 and v + v*0.1, not v*0.9 and v*1.1: for 55 of the 96
    // values the two differ in the last bit, which moves a window's edge
    // (1.32 lies outside the window of 1.2 as written here). Both edges rise
    // with v, so the values whose lower edge lies below R come first in the
    // ascending table, and the last of them is the last match if any value
    // matches at all: a search finds what a scan of all 96 would.
    const auto& values = Module1::values;
    const auto past = std::partition_point(values.begin(), values.end(), [R](double v) { return v - v * 0.1 < R; });
    double best = 0;
    bool matched = false;
    if (past != values.begin()) {
        best = *(past - 1);
        matched = R <= best + best * 0.1;
    }
    out.matched = matched;
    out.standardValue = matched ? best : 0;
    out.standardText = withOhm(displayText(matched ? best : R, decimalSeparator));

    out.power = P;
    out.ratingText = powerRating(P, decimalSeparator);
    out.dissipationText = "Potenza dissipata: " + displayText(P, decimalSeparator) + " W";
    return out;
}
