#include "core/resistors/smdcode.h"

#include <array>
#include <cmath>

#include "core/shared/enumtable.h"
#include "core/shared/plan_text.h"
#include "core/resistors/bandcode.h"

namespace {

constexpr std::array<Eia96Letter, 12> letters = {{
    {'Z', -3}, {'Y', -2}, {'R', -2}, {'X', -1}, {'S', -1}, {'A', 0}, {'B', 1},
    {'H', 1},  {'C', 2},  {'D', 3},  {'E', 4},  {'F', 5},
}};

bool isDigit(char c) { return c >= '0' && c <= '9'; }

char upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

std::optional<int> letterPower(char c)
{
    for (const auto& l : letters)
        if (l.letter == c)
            return l.power;
    return std::nullopt;
}

double scaled(int mantissa, int power)
{
    return power >= 0 ? mantissa * std::pow(10.0, power) : mantissa / std::pow(10.0, -power);
}

struct SmdKindInfo {
    SmdKind kind;
    std::string_view name;
};

constexpr std::array<SmdKindInfo, 4> smdKinds{{
    {SmdKind::ThreeDigits, "codice a tre cifre"},
    {SmdKind::FourDigits, "codice a quattro cifre"},
    {SmdKind::RNotation, "R al posto della virgola"},
    {SmdKind::Eia96, "codice EIA-96"},
}};
static_assert(enumtable::completeTable(smdKinds, &SmdKindInfo::kind));

std::string_view kindName(SmdKind kind) { return enumtable::row(smdKinds, kind).name; }

SmdParse found(double ohms, SmdKind kind, std::string_view sep)
{
    SmdReading r;
    r.ohms = ohms;
    r.kind = kind;
    if (ohms == 0) {
        r.text = "0 Ohm: un ponticello";
        return {r, {}};
    }
    r.series = smallestSeries(ohms);
    r.text = ohmsText(ohms, sep) + ", " + std::string(kindName(kind)) + ", " +
             (r.series ? "serie " + std::string(eSeriesInfo(*r.series).name) : "fuori dalle serie E6–E96");
    return {r, {}};
}

}  // namespace

std::span<const Eia96Letter> eia96Letters() { return letters; }

SmdParse readSmdCode(std::string_view code, std::string_view sep)
{
    std::string c;
    for (char ch : plantext::trimmed(code))
        c += upper(ch);
    const std::string why = "Un codice SMD è di tre cifre (472), quattro (4702), con la R per la virgola (4R7) "
                            "o EIA-96: due cifre e una lettera (01C).";
    if (c.empty() || c.size() > 5)
        return {std::nullopt, why};

    std::size_t digitCount = 0;
    std::size_t rCount = 0;
    for (char ch : c) {
        digitCount += isDigit(ch) ? 1 : 0;
        rCount += ch == 'R' ? 1 : 0;
    }
    // All digits: zeros after two or three digits; "0" and "000" are a jumper.
    if (digitCount == c.size()) {
        if (c == "0" || c == "00" || c == "000" || c == "0000")
            return found(0, c.size() == 4 ? SmdKind::FourDigits : SmdKind::ThreeDigits, sep);
        if (c.size() != 3 && c.size() != 4)
            return {std::nullopt, why};
        const int digits = static_cast<int>(c.size()) - 1;
        const int mantissa = std::stoi(c.substr(0, static_cast<std::size_t>(digits)));
        return found(scaled(mantissa, c.back() - '0'), digits == 2 ? SmdKind::ThreeDigits : SmdKind::FourDigits,
                     sep);
    }
    // Two digits and a letter: EIA-96, unless the letter is an R that
    // stands for the decimal point (47R is 47 Ohm far more often than 3,01).
    if (c.size() == 3 && isDigit(c[0]) && isDigit(c[1]) && c[2] != 'R') {
        const auto power = letterPower(c[2]);
        const int index = std::stoi(c.substr(0, 2));
        if (!power && c[2] >= 'A' && c[2] <= 'Z')
            return {std::nullopt, "La lettera " + c.substr(2) + " non è un moltiplicatore EIA-96 (Z, Y, X, A ... F)."};
        if (!power)
            return {std::nullopt, why};
        if (index < 1 || index > 96)
            return {std::nullopt, "Un codice EIA-96 va da 01 a 96."};
        return found(scaled(seriesMantissas(ESeries::E96)[static_cast<std::size_t>(index - 1)], *power),
                     SmdKind::Eia96, sep);
    }
    if (rCount == 1 && digitCount == c.size() - 1 && digitCount >= 1 && digitCount <= 3) {
        const auto at = c.find('R');
        const std::string whole = c.substr(0, at);
        const std::string fraction = c.substr(at + 1);
        const int mantissa = std::stoi(whole + fraction);
        return found(scaled(mantissa, -static_cast<int>(fraction.size())), SmdKind::RNotation, sep);
    }
    return {std::nullopt, why};
}
