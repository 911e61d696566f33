/*
 * Turns typed text into doubles and doubles into text without consulting the locale. readNumber
 * copies the characters it accepts into a clean string and lets std::from_chars convert that, so
 * text without a digit gives 0 and not an error. In the other direction signedText and displayText
 * share general15 for the digits and differ in how they treat the sign and the decimal separator.
 */
#include "core/numtext.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

namespace {

bool isSkipped(char c) { return c == ' ' || c == '\t' || c == '\n'; }
bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Decimal exponent of the leading digit of a digit string such as "0012.5",
// used only to tell an overflow from an underflow.
long leadingMagnitude(std::string_view mantissa)
{
    long intDigits = 0;
    long leadingZerosAfterPoint = 0;
    bool afterPoint = false, seenNonZero = false;
    for (char c : mantissa) {
        if (c == '.') {
            afterPoint = true;
        } else if (!afterPoint) {
            if (c != '0' || seenNonZero) {
                seenNonZero = true;
                ++intDigits;
            }
        } else if (!seenNonZero) {
            if (c == '0')
                ++leadingZerosAfterPoint;
            else
                seenNonZero = true;
        }
    }
    // "0012.5" has two counted integer digits and gives 1; "0.05" has one zero after the point and
    // gives -2.
    return intDigits > 0 ? intDigits - 1 : -(leadingZerosAfterPoint + 1);
}

// printf's %.15g, but independent of the locale and with a capital E.
std::string general15(double x)
{
    if (std::isnan(x))
        return "NaN";
    if (std::isinf(x))
        return x < 0 ? "-Inf" : "Inf";
    if (x == 0)
        x = 0;  // -0 is not negative: show it as 0
    char buf[64];
    // Fifteen digits drop the last-bit noise of a product: 220.00000000000003 comes out as 220.
    const auto res = std::to_chars(buf, buf + sizeof buf, x, std::chars_format::general, 15);
    std::string s(buf, res.ptr);
    for (char& c : s)
        if (c == 'e')
            c = 'E';
    return s;
}

}  // namespace

double readNumber(std::string_view text)
{
    std::size_t i = 0;
    const std::size_t n = text.size();
    auto skip = [&] {
        while (i < n && isSkipped(text[i]))
            ++i;
    };

    bool negative = false;
    skip();
    if (i < n && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }

    std::string mantissa;
    bool seenPoint = false, seenDigit = false;
    // Blanks are skipped between digits too, so "1 000" reads as 1000; a comma or a second point
    // ends the number, so "3,2" gives 3.
    for (skip(); i < n; ++i, skip()) {
        const char c = text[i];
        if (isDigit(c)) {
            mantissa += c;
            seenDigit = true;
        } else if (c == '.' && !seenPoint) {
            mantissa += c;
            seenPoint = true;
        } else {
            break;
        }
    }
    if (!seenDigit)
        return 0;

    // The exponent counts only with at least one digit; "1e" is just 1.
    long exponent = 0;
    if (i < n && (text[i] == 'e' || text[i] == 'E' || text[i] == 'd' || text[i] == 'D')) {
        ++i;
        skip();
        bool expNegative = false;
        if (i < n && (text[i] == '+' || text[i] == '-')) {
            expNegative = text[i] == '-';
            ++i;
        }
        constexpr long cap = 1'000'000;  // far beyond any double, small enough not to overflow
        for (skip(); i < n && isDigit(text[i]); ++i, skip())
            exponent = std::min(cap, exponent * 10 + (text[i] - '0'));
        if (expNegative)
            exponent = -exponent;
    }

    std::string number = mantissa;
    // from_chars knows no d exponent, so the letter is written as e whatever was typed: "2d3"
    // becomes 2e3.
    if (exponent != 0)
        number += 'e' + std::to_string(exponent);

    double value = 0;
    const auto res = std::from_chars(number.data(), number.data() + number.size(), value);
    // The error code does not say which way the range was left, so the size decides: "1e400" gives
    // 0 + 400 and infinity, "1e-400" gives 0 - 400 and zero.
    if (res.ec == std::errc::result_out_of_range)
        value = leadingMagnitude(mantissa) + exponent > 0 ? std::numeric_limits<double>::infinity() : 0.0;
    return negative ? -value : value;
}

std::string signedText(double number)
{
    if (number < 0)
        return "-" + general15(-number);
    // The blank stands where a minus would; readNumber skips it, so the text can be read back.
    return " " + general15(number);
}

std::string displayText(double number, std::string_view decimalSeparator)
{
    std::string s = general15(number);
    if (const auto point = s.find('.'); point != std::string::npos)
        s.replace(point, 1, decimalSeparator);
    return s;
}

std::string displayText(const DisplayValue& value, std::string_view decimalSeparator)
{
    if (const auto* text = std::get_if<std::string>(&value))
        return *text;
    if (const auto* number = std::get_if<double>(&value))
        return displayText(*number, decimalSeparator);
    // A value holding neither text nor a number gives an empty text.
    return {};
}

// Rounds down, not toward zero: 2.9 gives 2, but -2.5 gives -3.
double floorWhole(double x) { return std::floor(x); }
