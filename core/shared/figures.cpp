#include "core/shared/figures.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace figures {

namespace {

// The largest figure written with digits: from a million the words count.
constexpr double wordsFrom = 1e6;
// Below this, three significant digits would need a seventh decimal.
constexpr double smallestShown = 1e-4;

// x rounded to digits significant digits. Dividing by a power of ten,
// rather than multiplying by its inverse, keeps 20.7 from coming out as
// 20.700000000000003.
double roundedTo(double x, int digits)
{
    if (x == 0 || !std::isfinite(x))
        return x;
    const int magnitude = static_cast<int>(std::floor(std::log10(std::fabs(x))));
    const int decimals = digits - 1 - magnitude;
    if (decimals > 300 || decimals < -300)
        return x;  // far outside what is written with digits
    return decimals >= 0 ? std::round(x * std::pow(10.0, decimals)) / std::pow(10.0, decimals)
                         : std::round(x / std::pow(10.0, -decimals)) * std::pow(10.0, -decimals);
}

// r, already rounded, in plain decimals: as many as its digits need, at most
// six, trailing zeros dropped.
std::string plain(double r, int digits, std::string_view sep)
{
    const int magnitude = r == 0 ? 0 : static_cast<int>(std::floor(std::log10(std::fabs(r))));
    const int decimals = std::clamp(digits - 1 - magnitude, 0, 6);
    char buf[48];
    const auto end = std::to_chars(buf, buf + sizeof buf, r, std::chars_format::fixed, decimals).ptr;
    std::string s(buf, end);
    if (const auto point = s.find('.'); point != std::string::npos) {
        while (s.back() == '0')
            s.pop_back();
        if (s.back() == '.')
            s.pop_back();
        else
            s.replace(point, 1, sep);
    }
    return s == "-0" ? "0" : s;
}

// A number and its unit; "di" joins millions and billions to theirs.
std::string withUnit(const std::string& n, std::string_view unit)
{
    const std::string_view v(n);
    const bool words = v.ends_with("milioni") || v.ends_with("milione") || v.ends_with("miliardi") ||
                       v.ends_with("miliardo");
    return n + (words ? " di " : " ") + std::string(unit);
}

struct Step {
    double factor;          // the unit in the base one: 1e-3 for mV
    double from;            // in the base unit: the least written in this unit
    std::string_view name;  // "mV"
};

// Writes x (in the base unit) in the first step, largest first, that it
// reaches, or in the last; zero and the infinities in the step named for them.
template <std::size_t N>
std::string scaled(double x, const Step (&steps)[N], std::size_t zeroStep, std::string_view sep)
{
    const double r = std::fabs(roundedTo(x, 3));
    std::size_t k = 0;
    if (r == 0 || !std::isfinite(r)) {
        k = zeroStep;
    } else {
        while (k + 1 < N && r < steps[k].from)
            ++k;
    }
    return withUnit(number(x / steps[k].factor, sep), steps[k].name);
}

}  // namespace

std::string number(double x, int digits, std::string_view sep)
{
    if (std::isnan(x))
        return "un valore non definito";
    if (std::isinf(x))
        return x > 0 ? "infinito" : "meno infinito";
    const double r = roundedTo(x, digits);
    const double a = std::fabs(r);
    const std::string sign = r < 0 ? "-" : "";
    if (r != 0 && a < smallestShown)
        return r > 0 ? "meno di " + plain(smallestShown, 1, sep) : "appena sotto 0";
    if (a < wordsFrom)
        return plain(r, digits, sep);
    if (a < 1e9)
        return a == 1e6 ? sign + "1 milione" : sign + plain(r / 1e6, digits, sep) + " milioni";
    if (a < 1e12)
        return a == 1e9 ? sign + "1 miliardo" : sign + plain(r / 1e9, digits, sep) + " miliardi";
    return r > 0 ? "più di 1000 miliardi" : "meno di -1000 miliardi";
}

std::string number(double x, std::string_view sep) { return number(x, 3, sep); }

double threeDigits(double x) { return roundedTo(x, 3); }

std::string measured(double x, std::string_view unit, std::string_view sep, int digits)
{
    return withUnit(number(x, digits, sep), unit);
}

std::string volts(double v, std::string_view sep)
{
    static constexpr Step steps[] = {{1, 0.01, "V"}, {1e-3, 0, "mV"}};
    return scaled(v, steps, 0, sep);
}

std::string amperes(double a, std::string_view sep)
{
    static constexpr Step steps[] = {{1, 1, "A"}, {1e-3, 1e-5, "mA"}, {1e-6, 0, "µA"}};
    return scaled(a, steps, 1, sep);  // "0 mA", as a current below 1 A
}

std::string milliamperes(double ma, std::string_view sep) { return amperes(ma / 1000, sep); }

std::string ohms(double r, std::string_view sep)
{
    static constexpr Step steps[] = {{1e6, 1e6, "MOhm"}, {1e3, 1e3, "kOhm"}, {1, 0.01, "Ohm"}, {1e-3, 0, "mOhm"}};
    return scaled(r, steps, 2, sep);
}

std::string watts(double w, std::string_view sep)
{
    static constexpr Step steps[] = {{1, 0.01, "W"}, {1e-3, 0, "mW"}};
    return scaled(w, steps, 0, sep);
}

std::string percentage(double percent, std::string_view sep) { return withUnit(number(percent, sep), "%"); }

std::string hours(double h, std::string_view sep) { return number(h, sep); }

}  // namespace figures
