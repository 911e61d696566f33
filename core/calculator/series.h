#pragma once

#include <optional>
#include <string>
#include <string_view>

// The four texts as they stand in the calculator's input boxes.
struct SeriesInput {
    std::string valim;  // supply voltage, volts
    std::string vled;   // forward voltage of one LED, volts
    std::string aled;   // LED current, amperes ("0.320" is 320 mA)
    std::string nled;   // LEDs in series; a fraction is cut off
};

struct SeriesResult {
    double resistance = 0;     // ohms, not rounded
    std::string exactText;     // the resistance cut to two decimals
    std::string standardText;  // matched E12 value, or the resistance, + " Ohm"
    bool matched = false;      // an E12 value lies within +-10 %
    double standardValue = 0;  // that E12 value, as `tabella` holds it; 0 when not matched
    double power = 0;          // watts dissipated in the resistor
    std::string ratingText;    // power class to buy, or the bare power
    std::string dissipationText;  // "Potenza dissipata: 2.816 W", for the rating box's tooltip
};

// Empty when the resistance, its value in hundredths, the squared current or
// the power is not a finite number (a current that reads as 0, say): the
// boxes must then keep what they show rather than print "Inf".
std::optional<SeriesResult> computeSeries(const SeriesInput& input, std::string_view decimalSeparator);

// "1/4 W" ... "7 W" for 0 <= power < 3.5, each class including its lower bound;
// anything else as the bare number.
std::string powerRating(double power, std::string_view decimalSeparator);

// What the user is told about how the inputs were read, in Italian, or ""
// when there is nothing to say: with no result, why; then, most serious
// first and at most two sentences, a supply too low for the LEDs, a
// milliampere value typed as ampere, a decimal comma, too little headroom,
// a cut LED count, text after a number that was ignored (core/calculator/notice.h).
std::string seriesNotice(const SeriesInput& input, bool hasResult, std::string_view decimalSeparator);
