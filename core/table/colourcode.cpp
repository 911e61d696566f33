#include "core/table/colourcode.h"

#include <array>
#include <cmath>

#include "core/shared/numtext.h"

std::string cellLabel(double value)
{
    if (value / 1000 >= 1 && value < 1000000)
        return signedText(value / 1000) + "k";
    if (value / 1000000 >= 1)
        return signedText(value / 1000000) + "M";
    return signedText(value);
}

namespace {

// Position counted from 1, as the label layout is described; "" past the end.
std::string charAt(const std::string& s, std::size_t position)
{
    return position >= 1 && position <= s.size() ? s.substr(position - 1, 1) : std::string();
}

// The power of ten of the leading digit of a finite number of at least 1 as
// signedText writes it: " 8200000" gives 6, " 1.5E+15" gives 15.
int leadingPower(const std::string& s)
{
    if (const auto e = s.find('E'); e != std::string::npos)
        return static_cast<int>(readNumber(std::string_view(s).substr(e + 1)));
    const auto point = s.find('.');
    return static_cast<int>((point == std::string::npos ? s.size() : point) - 2);
}

}  // namespace

ColourCode decomposeLabel(std::string_view text)
{
    std::string upper(text);
    for (char& c : upper)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');

    double value = readNumber(upper);
    if (upper.find('K') != std::string::npos)
        value *= 1000;
    else if (upper.find('M') != std::string::npos)
        value *= 1000000;

    // The digits are picked out of the fifteen-digit text, so the zeros and
    // the digits' positions are decided from the value that text spells, not
    // from the raw double: 99.99999999999999 is written " 100" and has two
    // zeros, and " 8.2M" (8199999.999999999) is written " 8200000".
    const std::string s = signedText(value);
    const double shown = std::isfinite(value) ? readNumber(s) : value;  // " Inf" is no number to read back

    ColourCode code;
    if (std::isfinite(shown) && shown >= 1)
        code.zeri = leadingPower(s) - 1;
    code.cifra1 = charAt(s, 2);
    if (s.size() <= 2)
        code.cifra2 = 0.0;
    else
        code.cifra2 = charAt(s, shown < 10 ? 4 : 3);
    return code;
}

namespace {

std::optional<int> pictureFor(int number)
{
    if (number < 1 || number > bandPictureCount)
        return std::nullopt;
    return number;
}

std::optional<int> digitPicture(const std::variant<std::string, double>& digit)
{
    if (const auto* number = std::get_if<double>(&digit)) {
        if (!(*number >= 0 && *number <= 9) || *number != std::floor(*number))
            return std::nullopt;
        return pictureFor(static_cast<int>(*number) + 2);
    }
    const std::string& text = std::get<std::string>(digit);
    if (text.size() != 1 || text[0] < '0' || text[0] > '9')
        return std::nullopt;
    return pictureFor(text[0] - '0' + 2);
}

}  // namespace

BandDrawing drawBands(const ColourCode& code, std::string_view decimalSeparator)
{
    BandDrawing drawing;
    drawing.pictures = {digitPicture(code.cifra1), digitPicture(code.cifra2), pictureFor(code.zeri.value_or(0) + 2)};
    drawing.cifra1Text = displayText(code.cifra1, decimalSeparator);
    drawing.cifra2Text = std::visit([&](const auto& digit) { return displayText(digit, decimalSeparator); }, code.cifra2);
    drawing.zeriText = displayText(code.zeri ? DisplayValue(static_cast<double>(*code.zeri)) : DisplayValue(),
                                   decimalSeparator);
    return drawing;
}

namespace {

struct NamedColour {
    std::string_view name;
    BandColour colour;
};

// The colours are the ones the table window's band pictures are painted with
// (tools/draw-assets draws them), so a drawing outside the table shows the
// same brown and gold.
constexpr std::array<NamedColour, bandPictureCount> bandColours = {{
    {"oro", {179, 159, 88}},
    {"nero", {13, 13, 13}},
    {"marrone", {104, 57, 23}},
    {"rosso", {215, 36, 36}},
    {"arancione", {254, 136, 10}},
    {"giallo", {217, 210, 54}},
    {"verde", {24, 159, 49}},
    {"blu", {36, 73, 118}},
    {"viola", {156, 60, 183}},
    {"grigio", {126, 117, 104}},
    {"bianco", {252, 238, 227}},
}};

constexpr std::array<std::string_view, 3> slotNames = {"Prima banda", "Seconda banda", "Terza banda"};

const std::string& slotDigit(const BandDrawing& drawing, int slot)
{
    return slot == 0 ? drawing.cifra1Text : slot == 1 ? drawing.cifra2Text : drawing.zeriText;
}

}  // namespace

std::string_view bandColourName(int picture)
{
    return picture >= 1 && picture <= bandPictureCount ? bandColours[static_cast<std::size_t>(picture - 1)].name
                                                       : std::string_view();
}

std::optional<BandColour> bandColour(int picture)
{
    if (picture < 1 || picture > bandPictureCount)
        return std::nullopt;
    return bandColours[static_cast<std::size_t>(picture - 1)].colour;
}

BandSpeech describeBand(const BandDrawing& drawing, int slot)
{
    if (slot < 0 || slot > 2)
        return {};
    const std::string name(slotNames[static_cast<std::size_t>(slot)]);
    const auto picture = drawing.pictures[static_cast<std::size_t>(slot)];
    if (!picture)
        return {name + ": nessuna", ""};
    const std::string colour(bandColourName(*picture));
    // A band drawn for a zeros count that the text did not give has no digit to say.
    const std::string& digit = slotDigit(drawing, slot);
    if (digit.empty())
        return {name + ": " + colour, colour};
    return {name + ": " + colour + ", " + digit, colour + " — " + digit};
}

std::string describeDrawing(const BandDrawing& drawing)
{
    std::string text = "Bande:";
    for (const auto& picture : drawing.pictures)
        text += " " + (picture ? std::string(bandColourName(*picture)) : std::string("nessuna")) + ",";
    return text + " " + std::string(bandColourName(1));
}
