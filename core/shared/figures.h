#pragma once

// How the core writes a figure for a person: in the notices, the reasons,
// the verdicts, the evening, the fuses, the list. Every such text goes
// through these functions, so that none carries a fifteen-digit value or an
// exponent, whatever was typed or worked out. The calculator's own result
// boxes keep displayText (numtext.h); what it says about a reading is
// written here too.
//
// The rule: three significant digits, rounded half away from zero, without
// trailing zeros ("4,5 V", "20,7 mA", "0,0516 W"), with the decimal
// separator passed in. Where three digits of the unit would need an
// exponent, the smaller unit takes over (mV, µA, mW, mOhm) and the larger
// one for resistors (kOhm, MOhm). Beyond the figures a scene can have the
// words take over: "1,5 milioni di V", "più di 1000 miliardi di V", and a
// value too small to show in the smallest unit is "meno di 0,0001 mV".

#include <string>
#include <string_view>

namespace figures {

// The planner and its windows are Italian: they write the comma whatever the
// desktop's locale, so that a box, a notice and the page never disagree.
inline constexpr std::string_view italianComma = ",";

// x with three significant digits, without a unit: "4,5", "0,00051", "123000".
std::string number(double x, std::string_view decimalSeparator);

// x to three significant digits, as number() writes it: for what is told
// apart by its figure (two LEDs that read the same are bought as one).
double threeDigits(double x);

// x rounded to the given significant digits (1 to 15) as a number, with the
// rule's limits: for a figure worked out from another that was written
// with fewer digits (a section, an evening's hours).
std::string number(double x, int digits, std::string_view decimalSeparator);

// number(x, digits) and a unit it does not scale: "2500 mAh", "1 miliardo di mA".
std::string measured(double x, std::string_view unit, std::string_view decimalSeparator, int digits = 3);

// "12 V", "0,5 V", "80,2 mV".
std::string volts(double v, std::string_view decimalSeparator);

// "1,25 A", "20,7 mA", "8,02 µA".
std::string amperes(double a, std::string_view decimalSeparator);

// A current already in milliamperes, as the planner's cells hold it.
std::string milliamperes(double ma, std::string_view decimalSeparator);

// "120 Ohm", "4,7 kOhm", "1 MOhm", "0,25 Ohm".
std::string ohms(double r, std::string_view decimalSeparator);

// "1,24 W", "0,0516 W", "8,5 mW".
std::string watts(double w, std::string_view decimalSeparator);

// A percentage already times 100: "4,9 %", "0,00051 %".
std::string percentage(double percent, std::string_view decimalSeparator);

// A number of hours, without its word: "8,89".
std::string hours(double h, std::string_view decimalSeparator);

}  // namespace figures
