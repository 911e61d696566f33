#pragma once

// The standard series of resistor values, E6 to E96, as tables of
// mantissas per decade: two digits for E6 to E24 (10 ... 91), three for E48
// and E96 (100 ... 976). E24 and E96 are written out; E12 and E6 are every
// second and fourth E24 value, E48 every second E96 value, so that a series
// cannot drift from the one it is part of. The E12 rows agree with the
// table of Module1, which the calculator and the table window scan.
//
// The band reader, the SMD codes and the drawer's assortments ask here
// which series a value belongs to and which values a series has.

#include <optional>
#include <span>
#include <string_view>
#include <vector>

enum class ESeries { E6, E12, E24, E48, E96 };
inline constexpr int eSeriesCount = 5;

struct ESeriesInfo {
    ESeries series;
    std::string_view name;  // "E24"
    int digits;             // significant digits of its values: 2 or 3
    std::string_view tolerance;  // what its values are usually sold at: "5 %"
};
const ESeriesInfo& eSeriesInfo(ESeries series);

// The mantissas of one decade, ascending: E12 gives 10, 12, 15 ... 82.
std::span<const int> seriesMantissas(ESeries series);

// Whether ohms is one of the series' values in some decade, to the
// precision of the digits the series writes (4700 and 4700.0000001 alike).
bool inSeries(double ohms, ESeries series);

// What resistors are sold as, from current-sensing ones to the largest of
// the colour code; a value outside is no standard value, whatever its digits.
inline constexpr double leastSoldOhms = 0.01;
inline constexpr double mostSoldOhms = 100e6;

// The first series, E6 before E96, that holds the value; empty when none
// does (4,75 kOhm is E96 only; 4,8 kOhm is in none) or when it is not sold.
std::optional<ESeries> smallestSeries(double ohms);

// The series' values from `from` to `to` ohms, both included, ascending.
std::vector<double> seriesValues(ESeries series, double from, double to);
