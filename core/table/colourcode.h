#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

// A resistor's colour code: two significant digits and a count of zeros.
struct ColourCode {
    std::string cifra1;                       // first digit, one character (empty if the text is too short)
    std::variant<std::string, double> cifra2;  // second digit as a character, or the number 0 for one-digit values
    std::optional<int> zeri;                   // from -1 (x0.1); unset below 1 and for an infinity
};

// The grid label of a standard value: " 4.7k", " 220", " 1M". The leading
// blank is the sign position of signedText.
std::string cellLabel(double value);

// Reads a grid label back (" 4.7k" is 4700) and splits it into colour-code
// digits. The digits are picked by position out of signedText(value), so for
// " 8.2M" (8199999.999999999) they come from the 15-digit text " 8200000";
// the zeros count is that text's too, whatever its size: a count past 9 is
// one the band pictures cannot show, and drawBands leaves that slot plain.
// Never reads outside its text: a position past the end gives an empty digit.
ColourCode decomposeLabel(std::string_view text);

// The drawing's band pictures are numbered as the colour code counts:
// 1 gold (x0.1), 2 black (0), 3 brown (1), ... 11 white (9). A digit d is
// picture d + 2, a zeros count z picture z + 2.
inline constexpr int bandPictureCount = 11;

// What one click on a grid cell draws: a picture number for each of the three
// band slots (first digit, second digit, multiplier) and the texts of the
// three digit boxes. A slot whose digit is not 0 to 9, or whose number falls
// outside 1 to 11, stays empty: the drawing then shows plain body there
// rather than a band that would claim a value the text does not have.
struct BandDrawing {
    std::array<std::optional<int>, 3> pictures;
    std::string cifra1Text;
    std::string cifra2Text;
    std::string zeriText;  // empty when the zeros count is unset
};

BandDrawing drawBands(const ColourCode& code, std::string_view decimalSeparator);

// The Italian name of a band picture's colour, "oro" to "bianco"; empty for a
// number outside 1 to bandPictureCount.
std::string_view bandColourName(int picture);

// The colour of a band picture's band, as the table window paints it, for
// drawings made elsewhere (the planner's schematic); empty for a number
// outside 1 to bandPictureCount.
struct BandColour {
    unsigned char red = 0;
    unsigned char green = 0;
    unsigned char blue = 0;
};
std::optional<BandColour> bandColour(int picture);

// Silver has no band picture, since no value of the table needs it; the
// band reader shows it, for a tolerance of 10 % and a multiplier of a
// hundredth, beside the eleven colours above.
inline constexpr std::string_view silverBandName = "argento";
inline constexpr BandColour silverBandColour = {192, 192, 196};

// What a screen reader says of one band slot (0 first digit, 1 second digit,
// 2 multiplier) and what its tooltip shows: "Prima banda: giallo, 4" and
// "giallo — 4". An empty slot is named as such and has no tooltip.
struct BandSpeech {
    std::string name;
    std::string tooltip;
};
BandSpeech describeBand(const BandDrawing& drawing, int slot);

// The whole drawing in words, the fixed gold fourth band included:
// "Bande: giallo, viola, rosso, oro".
std::string describeDrawing(const BandDrawing& drawing);
