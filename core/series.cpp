#include "core/series.h"

#include <array>
#include <cmath>

#include "core/module1.h"
#include "core/numtext.h"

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

    // No early exit: where two windows overlap, the later (larger) value wins.
    std::optional<double> best;
    for (int r = 0; r < Module1::decadeCount; ++r) {
        for (int c = 0; c < Module1::baseCount; ++c) {
            const auto v = Module1::tabella(c, r);
            if (!v)
                continue;
            // Written as v + v*0.1, not v*1.1: for 55 of the 96 values the
            // two differ in the last bit, which moves a window's edge (1.32
            // lies outside the window of 1.2 as written here).
            const double upper = *v + *v * 0.1;
            const double lower = *v - *v * 0.1;
            if (lower < R && R <= upper)
                best = *v;
        }
    }
    out.matched = best.has_value();
    out.standardValue = best.value_or(0);
    out.standardText = withOhm(displayText(best.value_or(R), decimalSeparator));

    out.power = P;
    out.ratingText = powerRating(P, decimalSeparator);
    out.dissipationText = "Potenza dissipata: " + displayText(P, decimalSeparator) + " W";
    return out;
}
