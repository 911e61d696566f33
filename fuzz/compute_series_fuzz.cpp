// The calculator's four input boxes, fuzzed together. The input is split at
// '|' into supply, LED voltage, current and count; '|' means nothing to
// readNumber, so no reading is lost by reserving it. Inputs that start with
// '#' instead aim at the edges: a resistance a few steps from the edge of a
// table value's window or from a power class bound.
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "core/shared/module1.h"
#include "core/shared/numtext.h"
#include "core/calculator/series.h"
#include "fuzz/invariants.h"
#include "fuzz/reference.h"

namespace {

SeriesInput split(std::string_view text)
{
    std::string fields[4];
    int field = 0;
    for (char c : text) {
        if (c == '|' && field < 3)
            ++field;
        else
            fields[field] += c;
    }
    return {fields[0], fields[1], fields[2], fields[3]};
}

// The power classes as a buyer reads them: below 1/8 W a 1/4 W resistor, and
// so on; from 3.5 W up, or below 0, no class.
struct PowerClass {
    double below;
    const char* text;
};
constexpr std::array<PowerClass, 7> powerClasses = {{
    {1.0 / 8, "1/4 W"}, {1.0 / 4, "1/2 W"}, {1.0 / 2, "1 W"}, {1, "2 W"}, {1.5, "3 W"}, {2.5, "5 W"}, {3.5, "7 W"},
}};

std::string expectedRating(double power, std::string_view separator)
{
    for (const auto& cls : powerClasses)
        if (power >= 0 && power < cls.below)
            return cls.text;
    return reference::displayText(power, separator);
}

// The standard value v holds R when v - 10 % < R <= v + 10 %.
bool holds(double v, double R) { return v - 0.1 * v < R && R <= v + 0.1 * v; }

std::vector<double> tableValues()
{
    std::vector<double> values;
    for (int r = 0; r < Module1::decadeCount; ++r)
        for (int c = 0; c < Module1::baseCount; ++c)
            if (const auto v = Module1::tabella(c, r))
                values.push_back(*v);
    return values;
}

void checkResult(const SeriesInput& input, std::string_view separator)
{
    const auto result = computeSeries(input, separator);
    const std::string notice = seriesNotice(input, result.has_value(), separator);
    const bool utf8 = validUtf8(input.valim) && validUtf8(input.vled) && validUtf8(input.aled) && validUtf8(input.nled);
    // The notice may quote what was typed, never a piece of a character.
    if (utf8)
        FUZZ_CHECK(validUtf8(notice));

    const double S = reference::readNumber(input.valim);
    const double V = reference::readNumber(input.vled);
    const double I = reference::readNumber(input.aled);
    const double N = std::floor(reference::readNumber(input.nled));
    const double R = (S - N * V) / I;
    const double P = I * I * R;
    const bool finite = std::isfinite(R) && std::isfinite(R * 100) && std::isfinite(I * I) && std::isfinite(P);
    FUZZ_CHECK(result.has_value() == finite);
    if (!result) {
        FUZZ_CHECK(!notice.empty());  // the user is told why nothing changed
        return;
    }

    FUZZ_CHECK(result->resistance == R);
    FUZZ_CHECK(result->power == P);
    FUZZ_CHECK(result->exactText == reference::displayText(std::floor(R * 100) / 100, separator));

    // The largest table value whose window holds R, or R itself.
    static const std::vector<double> values = tableValues();
    double shown = 0;
    bool matched = false;
    for (double v : values)
        if (holds(v, R) && (!matched || v > shown)) {
            shown = v;
            matched = true;
        }
    FUZZ_CHECK(result->matched == matched);
    FUZZ_CHECK(result->standardValue == (matched ? shown : 0));
    FUZZ_CHECK(result->standardText == reference::displayText(matched ? shown : R, separator) + " Ohm");
    FUZZ_CHECK(result->ratingText == expectedRating(P, separator));
    FUZZ_CHECK(result->dissipationText == "Potenza dissipata: " + reference::displayText(P, separator) + " W");
}

// A resistance near an edge, written so that it reads back exactly, with a
// supply of that many volts, no LEDs and 1 A, so that R and P are that number.
SeriesInput aimed(const std::uint8_t* data, std::size_t size)
{
    static const std::vector<double> values = tableValues();
    const std::size_t pick = size > 1 ? data[1] : 0;
    const int steps = size > 2 ? data[2] % 8 : 0;
    const bool down = size > 3 && (data[3] & 1);
    double edge;
    if (pick % 3 == 2) {
        edge = powerClasses[pick / 3 % powerClasses.size()].below;
    } else {
        const double v = values[pick / 3 % values.size()];
        edge = pick % 3 == 0 ? v - 0.1 * v : v + 0.1 * v;
    }
    for (int k = 0; k < steps; ++k)
        edge = std::nextafter(edge, down ? 0.0 : 1e300);
    char supply[40];
    std::snprintf(supply, sizeof supply, "%.17g", edge);
    return {supply, "0", "1", "0"};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    Module1::startupFill();
    const SeriesInput input = size > 0 && data[0] == '#' ? aimed(data, size)
                                                          : split(std::string_view(reinterpret_cast<const char*>(data), size));
    for (const char* separator : {".", ","})
        checkResult(input, separator);
    return 0;
}
