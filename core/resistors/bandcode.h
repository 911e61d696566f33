#pragma once

// Reading a resistor's colour bands, and writing a value as bands.
//
// A code of 3 bands is two digits and a multiplier (20 %); of 4, two digits,
// multiplier, tolerance; of 5, three digits, multiplier, tolerance; of 6, the
// same and the temperature coefficient. Each colour is one row of one table
// (what it means in each role); its Italian name and the colour it is painted
// in come from the table window's band colours (core/table/colourcode.h), so
// a band reads and looks the same in every window.
//
// A person in poor light rarely knows which end comes first, and confuses
// a few colours; readBoth reads the bands both ways, says which reading is
// a standard value, and offers the readings a confused colour would give.

#include <array>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/resistors/eseries.h"
#include "core/table/colourcode.h"

enum class Band { Nero, Marrone, Rosso, Arancione, Giallo, Verde, Blu, Viola, Grigio, Bianco, Oro, Argento };
inline constexpr int bandCount = 12;

struct BandInfo {
    Band band;
    std::optional<int> digit;          // 0 ... 9
    std::optional<int> power;          // of the multiplier: -2 (argento) ... 9 (bianco)
    std::optional<double> tolerance;   // percent either way
    std::optional<int> tempco;         // ppm/K, on the sixth band
};
const BandInfo& bandInfo(Band band);

// "marrone", "argento"; and the colour bands are painted in.
std::string_view bandName(Band band);
BandColour bandPaint(Band band);

// The number of bands a code may have.
inline constexpr int fewestBands = 3;
inline constexpr int mostBands = 6;

struct BandReading {
    double ohms = 0;
    double tolerance = 20;          // percent
    std::optional<int> tempco;      // ppm/K, for 6 bands
    std::optional<ESeries> series;  // the first series that holds the value
    std::string valueText;          // "4,7 kOhm"
    std::string seriesText;         // "serie E6"; "non standard"
    std::string valueLine;          // "4,7 kOhm, serie E6"
    std::string toleranceText;      // "± 5 %"
    std::string tempcoText;         // "100 ppm/K"; "—" without
};

// The bands from the first (a digit) to the last. Empty, with why in
// Italian, when a band cannot stand where it is (gold as a digit, a
// digit colour as a tolerance, white as a temperature coefficient).
struct BandParse {
    std::optional<BandReading> reading;
    std::string why;
};
BandParse readBands(std::span<const Band> bands, std::string_view decimalSeparator);

// What the band at `position` (from 0) of a code of `count` bands says:
// "prima cifra", "moltiplicatore", "tolleranza", "coefficiente di
// temperatura"; empty outside the code.
std::string_view bandRole(int count, int position);

// A reading in one line, "4,7 kOhm ± 5 %, serie E6" (with ", 100 ppm/K" for
// six bands, "non standard" without a series), or why there is none.
std::string readingLine(const BandParse& parse);

// A reading that a confused colour would give: the band it changes, counted
// from 1, and its colour then.
struct Maybe {
    int position = 0;
    Band instead;
    Band was;
    BandReading reading;
    std::string text;  // "forse 10 kOhm (terza banda arancione invece che giallo)"
    bool fromOtherEnd = false;  // position counted from the other end
};

struct TwoWays {
    BandParse forward;
    BandParse backward;      // the bands read from the other end
    // Which reading to believe: "Letta da sinistra: 4,7 kOhm, serie E6. Al
    // contrario non è un valore standard." and the like, one or two sentences.
    std::string verdict;
    // Readings with one confused colour changed that are standard values
    // (E6 to E96), of the forward reading, or of the backward one when only
    // that reads; the value itself is left out.
    std::vector<Maybe> maybes;
};
TwoWays readBoth(std::span<const Band> bands, std::string_view decimalSeparator);

// The colours taken for this one in poor light: brown, red and orange for
// one another, orange and yellow, yellow and gold, grey and white.
std::span<const Band> confusedWith(Band band);

// A value as 4 bands (two digits, gold 5 %) or 5 bands (three digits,
// brown 1 %); empty when the value needs more digits than the code has or a
// multiplier outside silver to white.
std::optional<std::vector<Band>> fourBandCode(double ohms);
std::optional<std::vector<Band>> fiveBandCode(double ohms);

// A typed value's codes, and each in words or why there is none.
struct ValueCodes {
    std::optional<std::vector<Band>> four;
    std::optional<std::vector<Band>> five;
    std::string fourText;  // "giallo, viola, rosso, oro"
    std::string fiveText;
};
ValueCodes codesFor(double ohms);

// "giallo, viola, rosso, oro".
std::string bandsText(std::span<const Band> bands);

// A value as the resistor is bought, "4,7 kOhm", "0,47 Ohm", "1 MOhm": the
// planner's resistorText, so that a value reads alike in every window.
std::string ohmsText(double ohms, std::string_view decimalSeparator);

// The same to three significant digits, for a value worked out.
std::string ohmsRounded(double ohms, std::string_view decimalSeparator);
