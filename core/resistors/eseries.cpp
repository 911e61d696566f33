/*
 * Answers which preferred-number series a resistance belongs to and lists a series' values within
 * a range. Two literal tables, e24 and e96, feed everything: the coarser series are thinned from
 * them at compile time, and the rows table ties each series to its mantissas and digit count.
 * Membership tests reduce a resistance to its leading digits and look these up; listing goes the
 * other way, scaling mantissas by powers of ten. All data is constant, so calls share no changing
 * state and need no order.
 */
#include "core/resistors/eseries.h"

#include <array>
#include <cassert>
#include <cmath>

namespace {

constexpr std::array<int, 24> e24 = {10, 11, 12, 13, 15, 16, 18, 20, 22, 24, 27, 30,
                                     33, 36, 39, 43, 47, 51, 56, 62, 68, 75, 82, 91};
constexpr std::array<int, 96> e96 = {
    100, 102, 105, 107, 110, 113, 115, 118, 121, 124, 127, 130, 133, 137, 140, 143, 147, 150, 154, 158,
    162, 165, 169, 174, 178, 182, 187, 191, 196, 200, 205, 210, 215, 221, 226, 232, 237, 243, 249, 255,
    261, 267, 274, 280, 287, 294, 301, 309, 316, 324, 332, 340, 348, 357, 365, 374, 383, 392, 402, 412,
    422, 432, 442, 453, 464, 475, 487, 499, 511, 523, 536, 549, 562, 576, 590, 604, 619, 634, 649, 665,
    681, 698, 715, 732, 750, 768, 787, 806, 825, 845, 866, 887, 909, 931, 953, 976};

template <std::size_t N, std::size_t Step, std::size_t M>
constexpr std::array<int, N> everyNth(const std::array<int, M>& from)
{
    // Stops the build if the step does not cover the source table exactly, which also keeps the
    // index below within bounds.
    static_assert(N * Step == M);
    std::array<int, N> out{};
    for (std::size_t i = 0; i < N; ++i)
        out[i] = from[i * Step];
    return out;
}

constexpr std::array<int, 12> e12 = everyNth<12, 2>(e24);
constexpr std::array<int, 6> e6 = everyNth<6, 4>(e24);
constexpr std::array<int, 48> e48 = everyNth<48, 2>(e96);

struct Row {
    ESeriesInfo info;
    std::span<const int> mantissas;
};

// The order matters twice: row() indexes by the enum's value, and smallestSeries takes the first
// match, so coarser series must come first.
constexpr std::array<Row, eSeriesCount> rows = {{
    {{ESeries::E6, "E6", 2, "20 %"}, e6},
    {{ESeries::E12, "E12", 2, "10 %"}, e12},
    {{ESeries::E24, "E24", 2, "5 %"}, e24},
    {{ESeries::E48, "E48", 3, "2 %"}, e48},
    {{ESeries::E96, "E96", 3, "1 %"}, e96},
}};

constexpr bool rowsInOrder()
{
    for (std::size_t i = 0; i < rows.size(); ++i)
        if (static_cast<std::size_t>(rows[i].info.series) != i)
            return false;
    return true;
}
static_assert(rowsInOrder(), "one row per series, in the enum's order");

const Row& row(ESeries series)
{
    const auto i = static_cast<std::size_t>(series);
    assert(i < rows.size());
    return rows[i];
}

// The value's leading digits as a whole number of `digits` digits, when the
// value has no further digits within a part in a million: 4700 gives 47.
std::optional<int> mantissaOf(double ohms, int digits)
{
    if (!(ohms > 0) || !std::isfinite(ohms))
        return std::nullopt;
    const double power = std::floor(std::log10(ohms));
    const double scaled = ohms / std::pow(10.0, power - (digits - 1));
    // log10 of 1000 may fall just below 3: the scaled value is then 1000.
    double whole = std::round(scaled);
    // The tolerance is relative: with two digits 4702 scales to 47.02, too far from 47, and is
    // refused.
    if (std::abs(scaled - whole) > 1e-6 * whole)
        return std::nullopt;
    // Rounding up to the next decade leaves one digit too many, so 100 becomes 10 for a two-digit
    // series.
    if (whole >= std::pow(10.0, digits))
        whole /= 10;
    return static_cast<int>(whole);
}

}  // namespace

const ESeriesInfo& eSeriesInfo(ESeries series) { return row(series).info; }

std::span<const int> seriesMantissas(ESeries series) { return row(series).mantissas; }

bool inSeries(double ohms, ESeries series)
{
    const Row& r = row(series);
    const auto m = mantissaOf(ohms, r.info.digits);
    if (!m)
        return false;
    for (int v : r.mantissas)
        if (v == *m)
            return true;
    return false;
}

std::optional<ESeries> smallestSeries(double ohms)
{
    // Written as a negated range so that NaN, which fails every comparison, is refused too.
    if (!(ohms >= leastSoldOhms * (1 - 1e-9) && ohms <= mostSoldOhms * (1 + 1e-9)))
        return std::nullopt;
    // 4700 stops at E6 with mantissa 47; 5100 passes E6 and E12 and stops at E24.
    for (const Row& r : rows)
        if (inSeries(ohms, r.info.series))
            return r.info.series;
    return std::nullopt;
}

std::vector<double> seriesValues(ESeries series, double from, double to)
{
    std::vector<double> out;
    if (!(from > 0) || !(to >= from) || !std::isfinite(to))
        return out;
    const Row& r = row(series);
    const double unit = std::pow(10.0, r.info.digits - 1);
    // Starting a decade early costs only values the range check drops, and covers a logarithm
    // rounded across a whole number. Ascending decades and mantissas give an ascending result.
    for (int power = static_cast<int>(std::floor(std::log10(from))) - 1; power <= std::ceil(std::log10(to)); ++power) {
        for (int m : r.mantissas) {
            // Written as the decimal number, not as a chain of products, so
            // that 2,2 kOhm is 2200 exactly.
            const double v = power >= 0 ? m * std::pow(10.0, power) / unit : m / (unit * std::pow(10.0, -power));
            if (v >= from * (1 - 1e-9) && v <= to * (1 + 1e-9))
                out.push_back(v);
        }
    }
    return out;
}
