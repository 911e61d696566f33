#pragma once

#include <string>
#include <string_view>

// What the user is told about how typed numbers were read, for the
// calculator and the planner alike. The reading rules themselves never
// change (scanNumber decides every value); these functions only put into
// words where a reading probably differs from what was meant: "20mA" reads
// as 20 A in the calculator, "3,2" as 3, "2.9" LEDs count as 2.

// What a box expects after its number: its own unit is not worth a word.
enum class Unit {
    Volt,             // "V", "volt"
    Ampere,           // "A", "ampere": the calculator's current
    Milliampere,      // "mA", "milliampere": the planner's current and rating
    MilliampereHour,  // "mAh": a battery's capacity
    Hour,             // "h", "ore", "ora"
    Count,            // nothing in the calculator; "LED" in the planner
    Metre,            // "m", "metri": a wire's length
    Percent,          // "%", "percento": a planner's share or margin
    Last = Percent,
};

// Whose rules a box follows. The calculator's are fixed: "." is the only
// decimal point and an empty box is worth a word. The planner takes "," as
// a point too, leaves a blank cell to its default, says a value that cannot
// be used in the row's reason rather than here, and takes "LED" after a count.
enum class ReadingRules { Calculator, Planner };

// The text that follows the number the calculator's readNumber reads, as
// typed: for "20mA" it is "mA", for "3,2" it is ",2", for "12 V" it is "V".
// Blanks before it are skipped; an exponent letter without digits ("2 e")
// is left in it.
std::string_view textAfterNumber(std::string_view text);

// The share of the supply that the LEDs of one string may take before the
// light follows every change of the supply: above it, a 10 % drop of the
// supply (a battery running down) changes the current by half or more.
inline constexpr double ledShareLimit = 0.8;

// True when LEDs totalling ledsVoltage take more than ledShareLimit of the
// supply. A relative tolerance keeps 12 V for three 3.2 V LEDs (9.6 V, just
// 80 %) on the good side although 3 * 3.2 is 9.600000000000001 in doubles.
bool lowHeadroom(double supply, double ledsVoltage);

// One sentence, in Italian, on how the text of one box was read, or "" when
// the reading is what anyone would expect: the most serious of what there
// is to say. boxName starts the sentence ("Corrente LED"). Numbers the
// program read are written with decimalSeparator; texts to type are written
// with a point, which both rules take. The one place either window's
// reading notices come from.
std::string readingSentence(std::string_view boxName, std::string_view text, Unit unit, ReadingRules rules,
                            std::string_view decimalSeparator);

