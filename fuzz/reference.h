#pragma once

// Small second implementations of the core's conversions, written another
// way, so that a target can check what the core computes rather than only
// that it computes something. They lean on the C library's strtod and printf:
// a fuzz target never calls setlocale, so both work in the "C" locale with
// "." as the decimal point.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

namespace reference {

// The reading rules done in two steps: drop every blank, tab and line feed,
// then match sign, digits with at most one point, and an exponent with E or D
// and at least one digit, and hand the match to strtod.
inline double readNumber(std::string_view text)
{
    std::string t;
    for (char c : text)
        if (c != ' ' && c != '\t' && c != '\n')
            t += c;

    std::size_t i = 0;
    std::string number;
    if (i < t.size() && (t[i] == '+' || t[i] == '-'))
        number += t[i++];
    bool digit = false, point = false, nonZero = false;
    for (; i < t.size(); ++i) {
        if (t[i] >= '0' && t[i] <= '9') {
            digit = true;
            nonZero = nonZero || t[i] != '0';
        } else if (t[i] == '.' && !point) {
            point = true;
        } else {
            break;
        }
        number += t[i];
    }
    if (!digit)
        return 0;

    if (i < t.size() && (t[i] == 'e' || t[i] == 'E' || t[i] == 'd' || t[i] == 'D')) {
        std::size_t j = i + 1;
        const bool negative = j < t.size() && t[j] == '-';
        if (j < t.size() && (t[j] == '+' || t[j] == '-'))
            ++j;
        std::string exponent;
        for (; j < t.size() && t[j] >= '0' && t[j] <= '9'; ++j)
            if (!exponent.empty() || t[j] != '0')
                exponent += t[j];
        // An exponent of ten digits or more outweighs any mantissa a fuzz
        // input can hold; strtod is not asked about it.
        if (exponent.size() >= 10) {
            const double magnitude = !nonZero ? 0.0 : negative ? 0.0 : HUGE_VAL;
            return number[0] == '-' ? -magnitude : magnitude;
        }
        if (!exponent.empty())
            number += (negative ? "e-" : "e") + exponent;
    }
    return std::strtod(number.c_str(), nullptr);
}

// %.15G: fifteen significant digits, no trailing zeros, "E+15" exponents.
inline std::string general15(double x)
{
    if (std::isnan(x))
        return "NaN";
    if (std::isinf(x))
        return x < 0 ? "-Inf" : "Inf";
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.15G", x == 0 ? 0.0 : x);
    return buf;
}

inline std::string signedText(double x)
{
    const std::string s = general15(std::fabs(x));
    return (x < 0 ? "-" : " ") + s;
}

inline std::string displayText(double x, std::string_view separator)
{
    std::string s = general15(x);
    if (const auto point = s.find('.'); point != std::string::npos)
        s.replace(point, 1, separator);
    return s;
}

// The colour code of a value whose fifteen-digit rounding is at least 1 and
// below 1E15, from printf's own rounding: the two leading digits and the
// power of ten less one. The second digit is the number 0 (here -1) when the
// value is shown as a single digit.
struct Code {
    int first;
    int second;  // -1: the number 0 of a one-digit value
    int zeri;
};

inline std::optional<Code> colourCode(double value)
{
    if (!(value > 0 && value < 1e300))
        return std::nullopt;
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.14e", value);  // d.dddddddddddddde+XX
    const int power = std::atoi(buf + 17);
    if (power < 0 || power >= 15)
        return std::nullopt;
    const bool oneDigit = general15(value).size() == 1;
    return Code{buf[0] - '0', oneDigit ? -1 : buf[2] - '0', power - 1};
}

}  // namespace reference
