#pragma once

// The codes printed on surface-mount resistors: three digits ("472", two
// digits and a count of zeros, the usual 5 % parts), four digits ("4702",
// three and a count of zeros, 1 % parts), the letter R for the decimal
// point ("4R7", "0R1", "R47", "47R0"), and EIA-96 ("01C": an index into
// E96 and a letter for the multiplier, on 1 % parts too small for four
// digits).

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "core/resistors/eseries.h"

enum class SmdKind { ThreeDigits, FourDigits, RNotation, Eia96, Last = Eia96 };

struct SmdReading {
    double ohms = 0;
    SmdKind kind = SmdKind::ThreeDigits;
    std::optional<ESeries> series;  // the first series that holds the value
    // "4,7 kOhm, codice a tre cifre, serie E6"; "0 Ohm: un ponticello" for 0, 000.
    std::string text;
};

struct SmdParse {
    std::optional<SmdReading> reading;
    std::string why;  // in Italian, when the text is no code
};

// Blanks around the code are ignored, letters may be of either case.
SmdParse readSmdCode(std::string_view code, std::string_view decimalSeparator);

// The EIA-96 multiplier letters and what they multiply by: Z 0,001,
// Y and R 0,01, X and S 0,1, A 1, B and H 10, C 100, D 1000, E 10^4, F 10^5.
struct Eia96Letter {
    char letter;
    int power;
};
std::span<const Eia96Letter> eia96Letters();
