#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <variant>

// The conversions between numbers and text. None of them looks at the C
// locale: once Qt has called setlocale(), strtod and printf would read and
// write "," under Italian settings, and the grid and the calculator must not
// change with the desktop's language.

// Reads the number at the start of a text, leniently: blanks, tabs and line
// feeds are skipped anywhere, "." is the only decimal point, an exponent may
// be written with E or D. A text without a leading number reads as 0; a number
// too large for a double reads as an infinity of its sign, a number too small
// as 0. "&H"/"&O" prefixes are not numbers here: such a text reads as 0.
double readNumber(std::string_view text);

// Which marks a scan takes as the decimal point: the calculator's "." alone,
// or "." and "," alike, as the planner reads (the first one ends the digits
// before it; there are no thousands separators).
enum class DecimalMark { Point, PointOrComma };

// What a scan found at the start of a text, as from_chars reports it.
struct NumberScan {
    double value = 0;     // what readNumber gives for the same text and marks
    std::size_t end = 0;  // index of the first byte not taken; blanks after a digit are taken
    bool found = false;   // a digit was seen; without one value is 0 and end is past the leading blanks
};

// readNumber's rules, telling also where the number ended. An exponent letter
// without digits after it ("2 e") is not taken: end stays at the letter.
NumberScan scanNumber(std::string_view text, DecimalMark mark = DecimalMark::Point);

// A blank (zero and positive) or "-" in the sign position, then the number
// rounded to 15 significant digits with "." as decimal point and no trailing
// zeros. Magnitudes below 1 get a leading 0 (" 0.5"); magnitudes from 1E15
// and below 1E-4 use an exponent (" 1E+15").
std::string signedText(double number);

// What a result box can be asked to show: nothing, a text, or a number.
using DisplayValue = std::variant<std::monostate, std::string, double>;

// Texts pass unchanged, an empty value gives "", and a number is written like
// signedText but without the sign blank and with the given decimal separator.
std::string displayText(const DisplayValue& value, std::string_view decimalSeparator);
std::string displayText(double number, std::string_view decimalSeparator);

// The largest whole number not greater than x.
double floorWhole(double x);
