#pragma once

// Number and text helpers shared by the core's sources that write Italian
// sentences (the notices and the planner); not part of the core's interface.

#include <initializer_list>
#include <string>
#include <utility>
#include <string_view>

namespace plantext {

// Only blanks, tabs and line ends: such a cell asks for the default.
bool isBlank(std::string_view text);

// True when every byte sequence is a whole UTF-8 character.
bool validUtf8(std::string_view text);

// The longest start of text, at most limit bytes, that ends on a character
// boundary.
std::string_view utf8Prefix(std::string_view text, std::size_t limit);

// «text» when it is short and whole UTF-8, otherwise "il valore": a long
// paste is not echoed back.
std::string quoted(std::string_view text);

// The text without the blanks, tabs and line ends around it.
std::string_view trimmed(std::string_view text);

// ASCII letters in lower case; other bytes as they are.
std::string lowerAscii(std::string_view text);

// "3,2" -> ", per esempio 3.2.": what the user most likely meant, or just
// "." for a text too long or not whole UTF-8 to echo.
std::string pointExample(std::string_view text);

// The figures' rule (core/shared/figures.h), under the names the planner's
// sources use. A current in amperes: "20,7 mA" below 1 A, "1,25 A" from 1 A.
std::string current(double amperes, std::string_view decimalSeparator);

// A power in watts with three significant digits: "0,0516 W".
std::string watts(double w, std::string_view decimalSeparator);

// A voltage: "4,5 V", "80,2 mV".
std::string volts(double v, std::string_view decimalSeparator);

// "l'80 %", "il 70 %", "del 20 %", "lo 0 %": a share (0..1) as a whole
// percentage with its article ("il " or "del "), which elides before a
// number said with a vowel (1, 8, 11, 80 ...).
std::string percent(double share, std::string_view article);

// A table row's sentence with its {names} filled in: filled("da {volts}",
// {{"volts", "12 V"}}) is "da 12 V". A name not given stays as written.
std::string filled(std::string_view text, std::initializer_list<std::pair<std::string_view, std::string>> values);

// "1 gruppo", "3 gruppi": a count with its singular or plural word.
std::string counted(long long n, std::string_view one, std::string_view many);

}  // namespace plantext
